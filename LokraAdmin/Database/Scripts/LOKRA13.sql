-- Access control and accounts come with the product: both structures are
-- created here directly, at versions 1.3 and 1.5.
--@include AccessControl.sql
--@move-key-object 19 79

-- Node 0 holds the default rights: write access for the group every user joins.
insert into ZelACL (ACLNodeCode, AccessCode, AUserID)
values (0, 0, -1000001)
on conflict do nothing;
Go

-- The product's singleton nodes, each with a new node that copies its
-- parent's node and inherits from it: 1 Graddagar, 2 Skatter, 3 Moms (under
-- 2), 4 Energyskatter (under 2), 5 Avläsare, 6 Leverantörer,
-- 7 Mediatypgrupper, 8 Säkerhet, 9 Användare, 10 Inloggade användare,
-- 11 Användargrupper and 12 Funktioner (9 to 12 under 8).
do $$
declare
    s record;
begin
    for s in
        select v.singleton, v.parent
        from (values (1, 0), (2, 0), (3, 2), (4, 2), (5, 0), (6, 0),
                     (7, 0), (8, 0), (9, 8), (10, 8), (11, 8), (12, 8)) as v (singleton, parent)
        order by v.singleton
    loop
        insert into ZelACLSingleton (ACLSingletonCode, OwnerUserID, ACLNodeCode)
        values (s.singleton, 0,
                InsertNewACLNode(case when s.parent = 0 then 0
                                      else (select ACLNodeCode from ZelACLSingleton
                                            where ACLSingletonCode = s.parent) end, 1));
    end loop;
end
$$;
Go

-- Accounts: account-type groups hold account types, types hold accounts,
-- accounts are attached to objects by a text or an integer code.
--@create ZelAccountTypeGroup
--@create ZelAccountTypeGroupAccountType
--@create ZelAccountType
--@create ZelAccountTypeAccount
--@create ZelAccount
--@create ZelAccountStringObject
--@create ZelAccountIntegerObject
--@move-key-object 27 63
--@move-key-object 28 64

create or replace function OKToDeleteZelAccount(
    pAccountCode integer,
    out pDeleteOK integer)
language plpgsql as $$
begin
    select case when exists (select 1 from ZelAccountIntegerObject where AccountCode = pAccountCode)
                  or exists (select 1 from ZelAccountStringObject where AccountCode = pAccountCode)
                then 0 else 1 end
    into pDeleteOK;
end
$$;
Go
--@grant function OKToDeleteZelAccount(integer)

create or replace function OKToDeleteZelAccountType(
    pAccountTypeCode integer,
    out pDeleteOK integer)
language plpgsql as $$
begin
    select case when exists (select 1 from ZelAccountTypeAccount where AccountTypeCode = pAccountTypeCode)
                then 0 else 1 end
    into pDeleteOK;
end
$$;
Go
--@grant function OKToDeleteZelAccountType(integer)

create or replace function DeleteCompleteZelAccount(
    pAccountCode integer)
returns void
language plpgsql as $$
begin
    delete from ZelAccountTypeAccount where AccountCode = pAccountCode;
    delete from ZelAccount where AccountCode = pAccountCode;
end
$$;
Go
--@grant function DeleteCompleteZelAccount(integer)

create or replace function DeleteCompleteZelAccountType(
    pAccountTypeCode integer)
returns void
language plpgsql as $$
begin
    delete from ZelAccountTypeGroupAccountType where AccountTypeCode = pAccountTypeCode;
    delete from ZelAccountType where AccountTypeCode = pAccountTypeCode;
end
$$;
Go
--@grant function DeleteCompleteZelAccountType(integer)

create or replace function GetZelAccountTypeGroupAccountTypes(
    pAccountTypeGroupCode integer)
returns table (AccountTypeCode integer, Name varchar(100))
language sql stable as $$
    select t.AccountTypeCode, t.Name
    from ZelAccountTypeGroupAccountType g
    join ZelAccountType t on t.AccountTypeCode = g.AccountTypeCode
    where g.AccountTypeGroupCode = pAccountTypeGroupCode
    order by t.AccountTypeCode;
$$;
Go
--@grant function GetZelAccountTypeGroupAccountTypes(integer)

create or replace function GetZelAccountTypeAccounts(
    pAccountTypeCode integer)
returns table (AccountCode integer, AccountNumber varchar(50), Name varchar(100))
language sql stable as $$
    select a.AccountCode, a.AccountNumber, a.Name
    from ZelAccountTypeAccount ta
    join ZelAccount a on a.AccountCode = ta.AccountCode
    where ta.AccountTypeCode = pAccountTypeCode
    order by a.AccountCode;
$$;
Go
--@grant function GetZelAccountTypeAccounts(integer)

create or replace function GetZelAccountStringObjects(
    pAccountCode integer)
returns setof varchar(50)
language sql stable as $$
    select StringObjectCode from ZelAccountStringObject
    where AccountCode = pAccountCode
    order by StringObjectCode;
$$;
Go
--@grant function GetZelAccountStringObjects(integer)

create or replace function GetZelAccountIntegerObjects(
    pAccountCode integer)
returns setof integer
language sql stable as $$
    select IntegerObjectCode from ZelAccountIntegerObject
    where AccountCode = pAccountCode
    order by IntegerObjectCode;
$$;
Go
--@grant function GetZelAccountIntegerObjects(integer)

-- One row per account type of the group, with the account of that type the
-- object belongs to (account columns NULL when it has none).
create or replace function GetZelAccountTypeGroupForStringObject(
    pAccountTypeGroupCode integer,
    pStringObjectCode varchar(50))
returns table (AccountTypeGroupCode integer, AccountTypeCode integer, AccountTypeName varchar(100),
               AccountCode integer, AccountNumber varchar(50), AccountName varchar(100),
               StringObjectCode varchar(50))
language sql stable as $$
    select g.AccountTypeGroupCode, t.AccountTypeCode, t.Name, x.AccountCode, x.AccountNumber, x.Name,
           x.StringObjectCode
    from ZelAccountTypeGroupAccountType g
    join ZelAccountType t on t.AccountTypeCode = g.AccountTypeCode
    left outer join (select ta.AccountTypeCode, a.AccountCode, a.AccountNumber, a.Name, o.StringObjectCode
                     from ZelAccountTypeAccount ta
                     join ZelAccount a on a.AccountCode = ta.AccountCode
                     join ZelAccountStringObject o on o.AccountCode = a.AccountCode
                     where o.StringObjectCode = pStringObjectCode) x on x.AccountTypeCode = t.AccountTypeCode
    where g.AccountTypeGroupCode = pAccountTypeGroupCode
    order by t.AccountTypeCode, x.AccountCode;
$$;
Go
--@grant function GetZelAccountTypeGroupForStringObject(integer, varchar)

create or replace function GetZelAccountTypeGroupForIntegerObject(
    pAccountTypeGroupCode integer,
    pIntegerObjectCode integer)
returns table (AccountTypeGroupCode integer, AccountTypeCode integer, AccountTypeName varchar(100),
               AccountCode integer, AccountNumber varchar(50), AccountName varchar(100),
               IntegerObjectCode integer)
language sql stable as $$
    select g.AccountTypeGroupCode, t.AccountTypeCode, t.Name, x.AccountCode, x.AccountNumber, x.Name,
           x.IntegerObjectCode
    from ZelAccountTypeGroupAccountType g
    join ZelAccountType t on t.AccountTypeCode = g.AccountTypeCode
    left outer join (select ta.AccountTypeCode, a.AccountCode, a.AccountNumber, a.Name, o.IntegerObjectCode
                     from ZelAccountTypeAccount ta
                     join ZelAccount a on a.AccountCode = ta.AccountCode
                     join ZelAccountIntegerObject o on o.AccountCode = a.AccountCode
                     where o.IntegerObjectCode = pIntegerObjectCode) x on x.AccountTypeCode = t.AccountTypeCode
    where g.AccountTypeGroupCode = pAccountTypeGroupCode
    order by t.AccountTypeCode, x.AccountCode;
$$;
Go
--@grant function GetZelAccountTypeGroupForIntegerObject(integer, integer)

create or replace function GetNumberOfZelAccountTypeGroupAccountTypes(
    pAccountTypeGroupCode integer,
    out pNumberOfZelAccountTypeGroupAccountTypes integer)
language plpgsql as $$
begin
    select count(*) into pNumberOfZelAccountTypeGroupAccountTypes
    from ZelAccountTypeGroupAccountType
    where AccountTypeGroupCode = pAccountTypeGroupCode;
end
$$;
Go
--@grant function GetNumberOfZelAccountTypeGroupAccountTypes(integer)

select UpdateVersionInfo(9, 1, 1, 3);
Go
select UpdateVersionInfo(6, 1, 1, 5);
Go
