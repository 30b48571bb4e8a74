-- Access control: nodes of read (1) and write (0) entries for users
-- (positive ids) and groups (negative ids), inheritance between nodes,
-- singleton nodes and protected actions. Group membership is ZelGroupUser.
--@create ZelACL
--@create ZelACLInherit
--@create ZelACLSingleton
--@create ZelACLAction

create or replace function RenameZelACLNodes(
    pOldNodeCode integer,
    pNewNodeCode integer)
returns void
language plpgsql as $$
begin
    update ZelACL set ACLNodeCode = pNewNodeCode where ACLNodeCode = pOldNodeCode;
end
$$;
Go
--@grant function RenameZelACLNodes(integer, integer)

create or replace function DeleteZelACLNodes(
    pACLNodeCode integer)
returns void
language plpgsql as $$
begin
    delete from ZelACL where ACLNodeCode = pACLNodeCode;
end
$$;
Go
--@grant function DeleteZelACLNodes(integer)

-- The number of entries of a node with one of the access codes for the user
-- or for a group the user is a member of.
create or replace function CountZelACLUserEntries(
    pACLNodeCode integer,
    pUserID integer,
    pAccessCodes integer[])
returns integer
language sql stable as $$
    select count(*)::integer
    from ZelACL a
    where a.ACLNodeCode = pACLNodeCode
      and a.AccessCode = any (pAccessCodes)
      and (a.AUserID = pUserID
           or a.AUserID in (select g.AGroupID from ZelGroupUser g where g.AUserID = pUserID));
$$;
Go
--@grant function CountZelACLUserEntries(integer, integer, integer[])

create or replace function GetHasUserWriteRights(
    pACLNodeCode integer,
    pUserID integer,
    out pHasWriteRights integer)
language plpgsql as $$
begin
    pHasWriteRights := CountZelACLUserEntries(pACLNodeCode, pUserID, array[0]);
end
$$;
Go
--@grant function GetHasUserWriteRights(integer, integer)

create or replace function GetHasUserReadRights(
    pACLNodeCode integer,
    pUserID integer,
    out pHasReadRights integer)
language plpgsql as $$
begin
    pHasReadRights := CountZelACLUserEntries(pACLNodeCode, pUserID, array[1]);
end
$$;
Go
--@grant function GetHasUserReadRights(integer, integer)

create or replace function GetHasUserReadOrWriteRights(
    pACLNodeCode integer,
    pUserID integer,
    out pHasReadOrWriteRights integer)
language plpgsql as $$
begin
    pHasReadOrWriteRights := CountZelACLUserEntries(pACLNodeCode, pUserID, array[0, 1]);
end
$$;
Go
--@grant function GetHasUserReadOrWriteRights(integer, integer)

create or replace function GetZelACLActions()
returns setof ZelACLAction
language sql stable as $$
    select * from ZelACLAction order by ACLActionName;
$$;
Go
--@grant function GetZelACLActions()

create or replace function GetZelACLNodes(
    pACLNodeCode integer)
returns setof ZelACL
language sql stable as $$
    select * from ZelACL where ACLNodeCode = pACLNodeCode order by AccessCode, AUserID;
$$;
Go
--@grant function GetZelACLNodes(integer)

-- A new node with copies of the given node's entries, inheriting from it.
create or replace function InsertNewACLNode(
    pInheritFromACLNodeCode integer,
    pDefaultInherit integer,
    out pACLNodeCode integer)
language plpgsql as $$
begin
    pACLNodeCode := GetNextACLNodeCode();
    insert into ZelACL (ACLNodeCode, AccessCode, AUserID)
    select pACLNodeCode, AccessCode, AUserID from ZelACL where ACLNodeCode = pInheritFromACLNodeCode;
    insert into ZelACLInherit (ACLNodeCode, Inherit, InheritFromACLNodeCode)
    values (pACLNodeCode, pDefaultInherit, pInheritFromACLNodeCode);
end
$$;
Go
--@grant function InsertNewACLNode(integer, integer)

-- The node's entries become copies of the given node's entries.
create or replace function InheritFromACLNode(
    pInheritFromACLNodeCode integer,
    pACLNodeCode integer)
returns void
language plpgsql as $$
begin
    delete from ZelACL where ACLNodeCode = pACLNodeCode;
    insert into ZelACL (ACLNodeCode, AccessCode, AUserID)
    select pACLNodeCode, AccessCode, AUserID from ZelACL where ACLNodeCode = pInheritFromACLNodeCode;
end
$$;
Go
--@grant function InheritFromACLNode(integer, integer)

create or replace function GetInheritedACLNodes(
    pACLNodeCode integer)
returns setof integer
language sql stable as $$
    select ACLNodeCode from ZelACLInherit
    where InheritFromACLNodeCode = pACLNodeCode and Inherit <> 0
    order by ACLNodeCode;
$$;
Go
--@grant function GetInheritedACLNodes(integer)

-- The user's entry of the node becomes one with the given access code.
create or replace function AddACLNodeUserAccess(
    pACLNodeCode integer,
    pAUserID integer,
    pAccessCode integer)
returns void
language plpgsql as $$
begin
    delete from ZelACL where ACLNodeCode = pACLNodeCode and AUserID = pAUserID;
    insert into ZelACL (ACLNodeCode, AccessCode, AUserID) values (pACLNodeCode, pAccessCode, pAUserID);
end
$$;
Go
--@grant function AddACLNodeUserAccess(integer, integer, integer)
