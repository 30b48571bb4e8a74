-- Key counters and record locks: the machinery every record table uses.

--@create NextKeyValue

-- Hands out the next key of a key object and counts it up in one statement,
-- so that callers on several connections never get the same key. A key
-- object without a row gets one, starting at 1 (groups, key object 60, at
-- -1000000 so that group identifiers stay negative).
create or replace function GetNextKey(
    pNextKeyObject integer,
    out pNextKey integer)
language plpgsql as $$
begin
    insert into NextKeyValue as n (NextKeyObject, NextKey, TableName, ColumnName)
    values (pNextKeyObject,
            case when pNextKeyObject = 60 then -1000000 else 1 end + 1,
            'Används ej', 'Används ej')
    on conflict (NextKeyObject) do update set NextKey = n.NextKey + 1
    returning n.NextKey - 1 into pNextKey;
end
$$;
Go
--@grant function GetNextKey(integer)

-- A lock is a row of ZelLock: one per (table type, key, sub code), holding
-- the user and the session that took it. Each session that takes locks holds
-- a token of its own as a session-level advisory lock, which the server frees
-- when the session ends; a lock whose session is gone is stale and the next
-- user who asks takes it over.
--@create ZelLock

create sequence ZelLockSessionSequence as integer cycle;
Go
--@grant sequence ZelLockSessionSequence

-- True while some session of this database (the given process, when one is
-- given) holds the token.
create or replace function ZelLockSessionAlive(
    pLockSession integer,
    pProcessID integer default null)
returns boolean
language sql stable as $$
    select exists (
        select 1 from pg_locks
        where locktype = 'advisory'
          and database = (select oid from pg_database where datname = current_database())
          and classid = 5915980
          and objid = pLockSession::oid
          and objsubid = 2
          and granted
          and (pProcessID is null or pid = pProcessID));
$$;
Go
--@grant function ZelLockSessionAlive(integer, integer)

-- The calling session's token, taken on first use.
create or replace function ZelLockSession(
    out pLockSession integer)
language plpgsql as $$
begin
    pLockSession := nullif(current_setting('zel.lock_session', true), '')::integer;
    if pLockSession is not null and ZelLockSessionAlive(pLockSession, pg_backend_pid()) then
        return;
    end if;
    pLockSession := nextval('ZelLockSessionSequence');
    perform pg_advisory_lock(5915980, pLockSession);
    perform set_config('zel.lock_session', pLockSession::text, false);
end
$$;
Go
--@grant function ZelLockSession()

-- Grants the lock (pLockOK 1) when nobody holds it, when the user already
-- holds it, or when its holder's session is gone. Concurrent callers queue on
-- the row, so exactly one of them gets a free lock.
create or replace function GetZelLock(
    pTableTypeCode integer,
    pTableCode integer,
    pUserID integer,
    pLockSubCode integer,
    out pLockOK integer)
language plpgsql as $$
declare
    mySession integer := ZelLockSession();
    subCode integer := coalesce(pLockSubCode, 0);
    holder ZelLock%rowtype;
begin
    loop
        insert into ZelLock (TableTypeCode, TableCode, LockSubCode, UserID, LockDate, LockSession)
        values (pTableTypeCode, pTableCode, subCode, pUserID, localtimestamp, mySession)
        on conflict do nothing;
        if found then
            pLockOK := 1;
            return;
        end if;
        select * into holder
        from ZelLock
        where TableTypeCode = pTableTypeCode
          and TableCode = pTableCode
          and LockSubCode = subCode
        for update;
        exit when found;
        -- Released between the two statements: try again.
    end loop;
    if holder.UserID = pUserID or not ZelLockSessionAlive(holder.LockSession) then
        update ZelLock
        set UserID = pUserID, LockDate = localtimestamp, LockSession = mySession
        where TableTypeCode = pTableTypeCode
          and TableCode = pTableCode
          and LockSubCode = subCode;
        pLockOK := 1;
    else
        pLockOK := 0;
    end if;
end
$$;
Go
--@grant function GetZelLock(integer, integer, integer, integer)

create or replace function ReleaseZelLock(
    pTableTypeCode integer,
    pTableCode integer,
    pUserID integer)
returns void
language plpgsql as $$
begin
    delete from ZelLock
    where TableTypeCode = pTableTypeCode
      and TableCode = pTableCode
      and UserID = pUserID;
end
$$;
Go
--@grant function ReleaseZelLock(integer, integer, integer)

-- Frees every lock of a user, left by an earlier run that did not end well.
create or replace function ReleaseAllUserLocks(
    pUserID integer)
returns void
language plpgsql as $$
begin
    delete from ZelLock where UserID = pUserID;
end
$$;
Go
--@grant function ReleaseAllUserLocks(integer)
