create table ZelGroupUser (
    AGroupID integer not null,
    AUserID integer not null,
    primary key (AGroupID, AUserID)
);
Go
create index ZelGroupUserAUserIDIndex on ZelGroupUser (AUserID);
Go
grant all on table ZelGroupUser to Lokra;
Go
create or replace function InsertZelGroupUser(
    pAGroupID integer,
    pAUserID integer)
returns void
language plpgsql as $$
begin
    insert into ZelGroupUser (AGroupID, AUserID)
    values (pAGroupID, pAUserID);
end
$$;
Go
grant all on function InsertZelGroupUser(integer, integer) to Lokra;
Go
create or replace function UpdateAllZelGroupUser(
    pAGroupID integer,
    pOldAGroupID integer,
    pAUserID integer,
    pOldAUserID integer)
returns void
language plpgsql as $$
begin
    update ZelGroupUser
    set AGroupID = pAGroupID,
        AUserID = pAUserID
    where AGroupID = pOldAGroupID
      and AUserID = pOldAUserID;
end
$$;
Go
grant all on function UpdateAllZelGroupUser(integer, integer, integer, integer) to Lokra;
Go
create or replace function DeleteZelGroupUser(
    pAGroupID integer,
    pAUserID integer)
returns void
language plpgsql as $$
begin
    delete from ZelGroupUser
    where AGroupID = pAGroupID
      and AUserID = pAUserID;
end
$$;
Go
grant all on function DeleteZelGroupUser(integer, integer) to Lokra;
Go
create or replace function ExistsZelGroupUser(
    pAGroupID integer,
    pAUserID integer,
    out pResult integer)
language plpgsql as $$
begin
    select case when exists (
        select 1 from ZelGroupUser
        where AGroupID = pAGroupID
          and AUserID = pAUserID) then 1 else 0 end
    into pResult;
end
$$;
Go
grant all on function ExistsZelGroupUser(integer, integer) to Lokra;
Go
