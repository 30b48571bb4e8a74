create table ZelUser (
    ZelUserID integer not null,
    LoginName varchar(100),
    FirstName varchar(100),
    LastName varchar(100),
    Position varchar(100),
    Department varchar(100),
    HomeNodeCode integer,
    DisableLogin integer,
    PasswordType integer,
    Password varchar(100),
    OrganizationCode integer,
    Administrator integer,
    primary key (ZelUserID)
);
Go
grant all on table ZelUser to Lokra;
Go
create or replace function InsertZelUser(
    pZelUserID integer,
    pLoginName varchar(100),
    pFirstName varchar(100),
    pLastName varchar(100),
    pPosition varchar(100),
    pDepartment varchar(100),
    pHomeNodeCode integer,
    pDisableLogin integer,
    pPasswordType integer,
    pPassword varchar(100),
    pOrganizationCode integer,
    pAdministrator integer)
returns void
language plpgsql as $$
begin
    insert into ZelUser (ZelUserID, LoginName, FirstName, LastName, Position, Department, HomeNodeCode, DisableLogin, PasswordType, Password, OrganizationCode, Administrator)
    values (pZelUserID, pLoginName, pFirstName, pLastName, pPosition, pDepartment, pHomeNodeCode, pDisableLogin, pPasswordType, pPassword, pOrganizationCode, pAdministrator);
end
$$;
Go
grant all on function InsertZelUser(integer, varchar(100), varchar(100), varchar(100), varchar(100), varchar(100), integer, integer, integer, varchar(100), integer, integer) to Lokra;
Go
create or replace function UpdateZelUser(
    pZelUserID integer,
    pLoginName varchar(100),
    pFirstName varchar(100),
    pLastName varchar(100),
    pPosition varchar(100),
    pDepartment varchar(100),
    pHomeNodeCode integer,
    pDisableLogin integer,
    pPasswordType integer,
    pPassword varchar(100),
    pOrganizationCode integer,
    pAdministrator integer)
returns void
language plpgsql as $$
begin
    update ZelUser
    set LoginName = pLoginName,
        FirstName = pFirstName,
        LastName = pLastName,
        Position = pPosition,
        Department = pDepartment,
        HomeNodeCode = pHomeNodeCode,
        DisableLogin = pDisableLogin,
        PasswordType = pPasswordType,
        Password = pPassword,
        OrganizationCode = pOrganizationCode,
        Administrator = pAdministrator
    where ZelUserID = pZelUserID;
end
$$;
Go
grant all on function UpdateZelUser(integer, varchar(100), varchar(100), varchar(100), varchar(100), varchar(100), integer, integer, integer, varchar(100), integer, integer) to Lokra;
Go
create or replace function UpdateAllZelUser(
    pZelUserID integer,
    pOldZelUserID integer,
    pLoginName varchar(100),
    pFirstName varchar(100),
    pLastName varchar(100),
    pPosition varchar(100),
    pDepartment varchar(100),
    pHomeNodeCode integer,
    pDisableLogin integer,
    pPasswordType integer,
    pPassword varchar(100),
    pOrganizationCode integer,
    pAdministrator integer)
returns void
language plpgsql as $$
begin
    update ZelUser
    set ZelUserID = pZelUserID,
        LoginName = pLoginName,
        FirstName = pFirstName,
        LastName = pLastName,
        Position = pPosition,
        Department = pDepartment,
        HomeNodeCode = pHomeNodeCode,
        DisableLogin = pDisableLogin,
        PasswordType = pPasswordType,
        Password = pPassword,
        OrganizationCode = pOrganizationCode,
        Administrator = pAdministrator
    where ZelUserID = pOldZelUserID;
end
$$;
Go
grant all on function UpdateAllZelUser(integer, integer, varchar(100), varchar(100), varchar(100), varchar(100), varchar(100), integer, integer, integer, varchar(100), integer, integer) to Lokra;
Go
create or replace function DeleteZelUser(
    pZelUserID integer)
returns void
language plpgsql as $$
begin
    delete from ZelUser
    where ZelUserID = pZelUserID;
end
$$;
Go
grant all on function DeleteZelUser(integer) to Lokra;
Go
create or replace function FetchZelUser(
    pZelUserID integer,
    out pLoginName varchar(100),
    out pFirstName varchar(100),
    out pLastName varchar(100),
    out pPosition varchar(100),
    out pDepartment varchar(100),
    out pHomeNodeCode integer,
    out pDisableLogin integer,
    out pPasswordType integer,
    out pPassword varchar(100),
    out pOrganizationCode integer,
    out pAdministrator integer)
language plpgsql as $$
begin
    select LoginName, FirstName, LastName, Position, Department, HomeNodeCode, DisableLogin, PasswordType, Password, OrganizationCode, Administrator
    into pLoginName, pFirstName, pLastName, pPosition, pDepartment, pHomeNodeCode, pDisableLogin, pPasswordType, pPassword, pOrganizationCode, pAdministrator
    from ZelUser
    where ZelUserID = pZelUserID;
end
$$;
Go
grant all on function FetchZelUser(integer) to Lokra;
Go
create or replace function ExistsZelUser(
    pZelUserID integer,
    out pResult integer)
language plpgsql as $$
begin
    select case when exists (
        select 1 from ZelUser
        where ZelUserID = pZelUserID) then 1 else 0 end
    into pResult;
end
$$;
Go
grant all on function ExistsZelUser(integer) to Lokra;
Go
create or replace function GetNextUserID(
    out pZelUserID integer)
language plpgsql as $$
begin
    pZelUserID := GetNextKey(59);
end
$$;
Go
grant all on function GetNextUserID() to Lokra;
Go
create or replace function GetZelUserLock(
    pUserIDToLock integer,
    pUserID integer,
    out pLockOK integer)
language plpgsql as $$
begin
    pLockOK := GetZelLock(59, pUserIDToLock, pUserID, 0);
end
$$;
Go
grant all on function GetZelUserLock(integer, integer) to Lokra;
Go
create or replace function ReleaseZelUserLock(
    pUserIDToLock integer,
    pUserID integer)
returns void
language plpgsql as $$
begin
    perform ReleaseZelLock(59, pUserIDToLock, pUserID);
end
$$;
Go
grant all on function ReleaseZelUserLock(integer, integer) to Lokra;
Go
