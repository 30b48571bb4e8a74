-- Whoever installs, the database's owner owns what was created: it is the
-- login that runs the structure upgrades later, and they alter these objects.
do $$
declare
    databaseOwner name := (select pg_get_userbyid(datdba) from pg_database where datname = current_database());
    r record;
begin
    for r in
        select case c.relkind when 'v' then 'view' when 'S' then 'sequence' else 'table' end as kind,
               c.oid::regclass::text as object
        from pg_class c
        where c.relnamespace = 'public'::regnamespace
          and c.relkind in ('r', 'v', 'S')
          and pg_get_userbyid(c.relowner) <> databaseOwner
    loop
        execute format('alter %s %s owner to %I', r.kind, r.object, databaseOwner);
    end loop;
    for r in
        select p.oid::regprocedure::text as object
        from pg_proc p
        where p.pronamespace = 'public'::regnamespace
          and pg_get_userbyid(p.proowner) <> databaseOwner
    loop
        execute format('alter function %s owner to %I', r.object, databaseOwner);
    end loop;
end
$$;
Go
