-- Singleton nodes 13 to 24, each with a new node that copies node 0 and
-- inherits from it: 13 Customers, 14 Personnels, 15 CostAccounts,
-- 16 AmountTypes, 17 DocumentTemplates, 18 Prices, 19 Banks,
-- 20 BankAccountTypes, 21 CurrencyTypes, 22 Contacts, 23 Prospects,
-- 24 ProjectScheduleTemplates.
do $$
declare
    singleton integer;
begin
    for singleton in 13 .. 24 loop
        insert into ZelACLSingleton (ACLSingletonCode, OwnerUserID, ACLNodeCode)
        values (singleton, 0, InsertNewACLNode(0, 1));
    end loop;
end
$$;
Go
