create table ZelRouteItem (
    ZelRouteCode integer not null,
    RouteItemCode integer not null,
    SequenceNumber integer not null,
    primary key (ZelRouteCode, RouteItemCode)
);
Go
grant all on table ZelRouteItem to Lokra;
Go
create or replace function InsertZelRouteItem(
    pZelRouteCode integer,
    pRouteItemCode integer,
    pSequenceNumber integer)
returns void
language plpgsql as $$
begin
    insert into ZelRouteItem (ZelRouteCode, RouteItemCode, SequenceNumber)
    values (pZelRouteCode, pRouteItemCode, pSequenceNumber);
end
$$;
Go
grant all on function InsertZelRouteItem(integer, integer, integer) to Lokra;
Go
create or replace function UpdateZelRouteItem(
    pZelRouteCode integer,
    pRouteItemCode integer,
    pSequenceNumber integer)
returns void
language plpgsql as $$
begin
    update ZelRouteItem
    set SequenceNumber = pSequenceNumber
    where ZelRouteCode = pZelRouteCode
      and RouteItemCode = pRouteItemCode;
end
$$;
Go
grant all on function UpdateZelRouteItem(integer, integer, integer) to Lokra;
Go
create or replace function UpdateAllZelRouteItem(
    pZelRouteCode integer,
    pOldZelRouteCode integer,
    pRouteItemCode integer,
    pOldRouteItemCode integer,
    pSequenceNumber integer)
returns void
language plpgsql as $$
begin
    update ZelRouteItem
    set ZelRouteCode = pZelRouteCode,
        RouteItemCode = pRouteItemCode,
        SequenceNumber = pSequenceNumber
    where ZelRouteCode = pOldZelRouteCode
      and RouteItemCode = pOldRouteItemCode;
end
$$;
Go
grant all on function UpdateAllZelRouteItem(integer, integer, integer, integer, integer) to Lokra;
Go
create or replace function DeleteZelRouteItem(
    pZelRouteCode integer,
    pRouteItemCode integer)
returns void
language plpgsql as $$
begin
    delete from ZelRouteItem
    where ZelRouteCode = pZelRouteCode
      and RouteItemCode = pRouteItemCode;
end
$$;
Go
grant all on function DeleteZelRouteItem(integer, integer) to Lokra;
Go
create or replace function FetchZelRouteItem(
    pZelRouteCode integer,
    pRouteItemCode integer,
    out pSequenceNumber integer)
language plpgsql as $$
begin
    select SequenceNumber
    into pSequenceNumber
    from ZelRouteItem
    where ZelRouteCode = pZelRouteCode
      and RouteItemCode = pRouteItemCode;
end
$$;
Go
grant all on function FetchZelRouteItem(integer, integer) to Lokra;
Go
create or replace function ExistsZelRouteItem(
    pZelRouteCode integer,
    pRouteItemCode integer,
    out pResult integer)
language plpgsql as $$
begin
    select case when exists (
        select 1 from ZelRouteItem
        where ZelRouteCode = pZelRouteCode
          and RouteItemCode = pRouteItemCode) then 1 else 0 end
    into pResult;
end
$$;
Go
grant all on function ExistsZelRouteItem(integer, integer) to Lokra;
Go
