-- The product database as the server installation leaves it before the
-- program first connects: structures ZelCommon 1.2, ZelStrings 1.0 and
-- Lokra 1.0. The structure scripts take it on from there. Run it in one
-- transaction, as the database's owner or as a superuser.
--@include KeysAndLocks.sql

-- Structure versions.
--@create VersionInfo

-- A structure installed for the first time has no row yet.
create or replace function UpdateVersionInfo(
    pVersionCode integer,
    pVersionSubCode integer,
    pMajor integer,
    pMinor integer)
returns void
language plpgsql as $$
begin
    insert into VersionInfo (VersionCode, VersionSubCode, Major, Minor)
    values (pVersionCode, pVersionSubCode, pMajor, pMinor)
    on conflict (VersionCode) do update
    set VersionSubCode = excluded.VersionSubCode, Major = excluded.Major, Minor = excluded.Minor;
end
$$;
Go
--@grant function UpdateVersionInfo(integer, integer, integer, integer)

-- Users, groups, group membership and the users logged in.
--@create ZelUser:base
--@create ZelGroup:base
--@create ZelGroupUser
--@create ZelLoggedInUser

create or replace function GetZelUsers()
returns setof ZelUser
language sql stable as $$
    select * from ZelUser order by ZelUserID;
$$;
Go
--@grant function GetZelUsers()

create or replace function GetZelGroups()
returns setof ZelGroup
language sql stable as $$
    select * from ZelGroup order by AGroupID;
$$;
Go
--@grant function GetZelGroups()

-- Binary values (journal note bodies and the like).
--@create ZelBlob

--@include Attributes.sql

-- Readings delivered by the devices and the synchronisation log; a log
-- entry that delivered readings is linked to them.
--@create Reading:base
--@create SyncLog:base
--@create SyncLogReading

--@key-object 2 1
--@key-object 8 -1000000
--@key-object 47 1
--@key-object 48 1
--@key-object 101 1

-- The group every new user joins. It is not drawn from the key counter.
insert into ZelGroup (AGroupID, Name, OwnerUserID, AComment)
values (-1000001, 'Alla användare', 0, null);
Go

select UpdateVersionInfo(3, 1, 1, 2);
Go
select UpdateVersionInfo(17, 1, 1, 0);
Go
select UpdateVersionInfo(18, 1, 1, 0);
Go

--@include DatabaseOwner.sql
