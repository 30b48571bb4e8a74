-- The back-office database: regions, estates, addresses, buildings,
-- counters and their readings, consumption points with their types and
-- month values, organisations, and the framework tables their lists join.
-- Run it in one transaction, as the database's owner or as a superuser.
--@grantee Kvarn
--@include KeysAndLocks.sql
--@include Attributes.sql

-- Companion rows, journal notes and their bodies, access control.
--@create ZelObject
--@create ZelJournal
--@create ZelBlob
--@create ZelGroupUser
--@include AccessControl.sql

--@create ZelRegion

create or replace function GetZelRegionsWithParent(
    pParentRegionCode integer)
returns setof ZelRegion
language sql stable as $$
    select * from ZelRegion where ParentRegionCode = pParentRegionCode order by RegionCode;
$$;
Go
--@grant function GetZelRegionsWithParent(integer)

create or replace function GetZelRegionsWithNoParent()
returns setof ZelRegion
language sql stable as $$
    select * from ZelRegion where ParentRegionCode is null order by RegionCode;
$$;
Go
--@grant function GetZelRegionsWithNoParent()

--@create Estate
--@create EstateAddress
--@create Building
--@create EstateConsumptionPoint

-- An estate's designation: district, block and unit ("Trakt 1:5") or
-- district and unit ("Trakt 5"), with its nickname in brackets.
create view EstateName as
select e.EstateCode,
       cast(case when e.EstateChar = ':' then concat(e.District, ' ', e.Block, ':', e.AUnit)
                 else concat(e.District, ' ', e.AUnit) end
            || case when coalesce(e.NickName, '') <> '' then ' (' || e.NickName || ')' else '' end
            as varchar(250)) as Name
from Estate e;
Go
--@grant view EstateName
--@family EstateName

-- An address's name: street, number and letter ("Storgatan 5B").
create view EstateAddressName as
select a.EstateCode,
       a.AddressCode,
       cast(concat(a.AddressName, ' ', a.AddressNumber, a.AddressLetter) as varchar(250)) as Name
from EstateAddress a;
Go
--@grant view EstateAddressName
--@family EstateAddressName

--@create Counter
--@create CounterReading
--@create ConsumptionPointTypeGroup
--@create ConsumptionPointTypeClass
--@create ConsumptionPointType
--@create ConsumptionPoint
--@create ConsumptionPointCounter
--@create ConsumptionPointConsumptionMonthValue

--@create Organization
--@create OrganizationOrganizationInfo

--@include DatabaseOwner.sql
