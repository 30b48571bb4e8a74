create table ZelRoute (
    ZelRouteCode integer not null,
    OrganizationCode integer not null,
    DefaultRoute integer not null,
    Name varchar(100),
    Comment varchar(100),
    primary key (ZelRouteCode)
);
Go
grant all on table ZelRoute to Lokra;
Go
create or replace function InsertZelRoute(
    pZelRouteCode integer,
    pOrganizationCode integer,
    pDefaultRoute integer,
    pName varchar(100),
    pComment varchar(100))
returns void
language plpgsql as $$
begin
    insert into ZelRoute (ZelRouteCode, OrganizationCode, DefaultRoute, Name, Comment)
    values (pZelRouteCode, pOrganizationCode, pDefaultRoute, pName, pComment);
end
$$;
Go
grant all on function InsertZelRoute(integer, integer, integer, varchar(100), varchar(100)) to Lokra;
Go
create or replace function UpdateZelRoute(
    pZelRouteCode integer,
    pOrganizationCode integer,
    pDefaultRoute integer,
    pName varchar(100),
    pComment varchar(100))
returns void
language plpgsql as $$
begin
    update ZelRoute
    set OrganizationCode = pOrganizationCode,
        DefaultRoute = pDefaultRoute,
        Name = pName,
        Comment = pComment
    where ZelRouteCode = pZelRouteCode;
end
$$;
Go
grant all on function UpdateZelRoute(integer, integer, integer, varchar(100), varchar(100)) to Lokra;
Go
create or replace function UpdateAllZelRoute(
    pZelRouteCode integer,
    pOldZelRouteCode integer,
    pOrganizationCode integer,
    pDefaultRoute integer,
    pName varchar(100),
    pComment varchar(100))
returns void
language plpgsql as $$
begin
    update ZelRoute
    set ZelRouteCode = pZelRouteCode,
        OrganizationCode = pOrganizationCode,
        DefaultRoute = pDefaultRoute,
        Name = pName,
        Comment = pComment
    where ZelRouteCode = pOldZelRouteCode;
end
$$;
Go
grant all on function UpdateAllZelRoute(integer, integer, integer, integer, varchar(100), varchar(100)) to Lokra;
Go
create or replace function DeleteZelRoute(
    pZelRouteCode integer)
returns void
language plpgsql as $$
begin
    delete from ZelRoute
    where ZelRouteCode = pZelRouteCode;
end
$$;
Go
grant all on function DeleteZelRoute(integer) to Lokra;
Go
create or replace function FetchZelRoute(
    pZelRouteCode integer,
    out pOrganizationCode integer,
    out pDefaultRoute integer,
    out pName varchar(100),
    out pComment varchar(100))
language plpgsql as $$
begin
    select OrganizationCode, DefaultRoute, Name, Comment
    into pOrganizationCode, pDefaultRoute, pName, pComment
    from ZelRoute
    where ZelRouteCode = pZelRouteCode;
end
$$;
Go
grant all on function FetchZelRoute(integer) to Lokra;
Go
create or replace function ExistsZelRoute(
    pZelRouteCode integer,
    out pResult integer)
language plpgsql as $$
begin
    select case when exists (
        select 1 from ZelRoute
        where ZelRouteCode = pZelRouteCode) then 1 else 0 end
    into pResult;
end
$$;
Go
grant all on function ExistsZelRoute(integer) to Lokra;
Go
create or replace function GetNextZelRouteCode(
    out pZelRouteCode integer)
language plpgsql as $$
begin
    pZelRouteCode := GetNextKey(120);
end
$$;
Go
grant all on function GetNextZelRouteCode() to Lokra;
Go
create or replace function GetZelRouteLock(
    pZelRouteCode integer,
    pUserID integer,
    out pLockOK integer)
language plpgsql as $$
begin
    pLockOK := GetZelLock(120, pZelRouteCode, pUserID, 0);
end
$$;
Go
grant all on function GetZelRouteLock(integer, integer) to Lokra;
Go
create or replace function ReleaseZelRouteLock(
    pZelRouteCode integer,
    pUserID integer)
returns void
language plpgsql as $$
begin
    perform ReleaseZelLock(120, pZelRouteCode, pUserID);
end
$$;
Go
grant all on function ReleaseZelRouteLock(integer, integer) to Lokra;
Go
