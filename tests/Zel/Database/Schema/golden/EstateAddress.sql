create table EstateAddress (
    EstateCode integer,
    AddressCode integer not null,
    AddressName varchar(100),
    AddressNumber varchar(20),
    AddressLetter varchar(10),
    ZipCode integer,
    Active integer,
    primary key (AddressCode)
);
Go
create index EstateAddressEstateCodeIndex on EstateAddress (EstateCode);
Go
grant all on table EstateAddress to Lokra;
Go
create or replace function InsertEstateAddress(
    pEstateCode integer,
    pAddressCode integer,
    pAddressName varchar(100),
    pAddressNumber varchar(20),
    pAddressLetter varchar(10),
    pZipCode integer,
    pActive integer)
returns void
language plpgsql as $$
begin
    insert into EstateAddress (EstateCode, AddressCode, AddressName, AddressNumber, AddressLetter, ZipCode, Active)
    values (pEstateCode, pAddressCode, pAddressName, pAddressNumber, pAddressLetter, pZipCode, pActive);
end
$$;
Go
grant all on function InsertEstateAddress(integer, integer, varchar(100), varchar(20), varchar(10), integer, integer) to Lokra;
Go
create or replace function UpdateEstateAddress(
    pEstateCode integer,
    pAddressCode integer,
    pAddressName varchar(100),
    pAddressNumber varchar(20),
    pAddressLetter varchar(10),
    pZipCode integer,
    pActive integer)
returns void
language plpgsql as $$
begin
    update EstateAddress
    set EstateCode = pEstateCode,
        AddressName = pAddressName,
        AddressNumber = pAddressNumber,
        AddressLetter = pAddressLetter,
        ZipCode = pZipCode,
        Active = pActive
    where AddressCode = pAddressCode;
end
$$;
Go
grant all on function UpdateEstateAddress(integer, integer, varchar(100), varchar(20), varchar(10), integer, integer) to Lokra;
Go
create or replace function UpdateAllEstateAddress(
    pEstateCode integer,
    pAddressCode integer,
    pOldAddressCode integer,
    pAddressName varchar(100),
    pAddressNumber varchar(20),
    pAddressLetter varchar(10),
    pZipCode integer,
    pActive integer)
returns void
language plpgsql as $$
begin
    update EstateAddress
    set EstateCode = pEstateCode,
        AddressCode = pAddressCode,
        AddressName = pAddressName,
        AddressNumber = pAddressNumber,
        AddressLetter = pAddressLetter,
        ZipCode = pZipCode,
        Active = pActive
    where AddressCode = pOldAddressCode;
end
$$;
Go
grant all on function UpdateAllEstateAddress(integer, integer, integer, varchar(100), varchar(20), varchar(10), integer, integer) to Lokra;
Go
create or replace function DeleteEstateAddress(
    pAddressCode integer)
returns void
language plpgsql as $$
begin
    delete from EstateAddress
    where AddressCode = pAddressCode;
end
$$;
Go
grant all on function DeleteEstateAddress(integer) to Lokra;
Go
create or replace function FetchEstateAddress(
    out pEstateCode integer,
    pAddressCode integer,
    out pAddressName varchar(100),
    out pAddressNumber varchar(20),
    out pAddressLetter varchar(10),
    out pZipCode integer,
    out pActive integer)
language plpgsql as $$
begin
    select EstateCode, AddressName, AddressNumber, AddressLetter, ZipCode, Active
    into pEstateCode, pAddressName, pAddressNumber, pAddressLetter, pZipCode, pActive
    from EstateAddress
    where AddressCode = pAddressCode;
end
$$;
Go
grant all on function FetchEstateAddress(integer) to Lokra;
Go
create or replace function ExistsEstateAddress(
    pAddressCode integer,
    out pResult integer)
language plpgsql as $$
begin
    select case when exists (
        select 1 from EstateAddress
        where AddressCode = pAddressCode) then 1 else 0 end
    into pResult;
end
$$;
Go
grant all on function ExistsEstateAddress(integer) to Lokra;
Go
create or replace function GetNextAddressCode(
    out pAddressCode integer)
language plpgsql as $$
begin
    pAddressCode := GetNextKey(66);
end
$$;
Go
grant all on function GetNextAddressCode() to Lokra;
Go
create or replace function GetEstateAddressLock(
    pAddressCode integer,
    pUserID integer,
    out pLockOK integer)
language plpgsql as $$
begin
    pLockOK := GetZelLock(66, pAddressCode, pUserID, 0);
end
$$;
Go
grant all on function GetEstateAddressLock(integer, integer) to Lokra;
Go
create or replace function ReleaseEstateAddressLock(
    pAddressCode integer,
    pUserID integer)
returns void
language plpgsql as $$
begin
    perform ReleaseZelLock(66, pAddressCode, pUserID);
end
$$;
Go
grant all on function ReleaseEstateAddressLock(integer, integer) to Lokra;
Go
