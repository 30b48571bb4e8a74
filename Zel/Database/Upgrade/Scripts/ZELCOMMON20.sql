-- The registry of keys and typed values, roles.
--@create ZelRegistryKey
insert into ZelRegistryKey (ZelRegistryKeyCode, Name, ParentZelRegistryKeyCode)
values (-2, 'Users', null), (-3, 'AllUsers', null), (-4, 'Machines', null);
Go
--@create ZelRegistryValueString
--@create ZelRegistryValueInteger
--@create ZelRegistryValueDouble
--@create ZelRegistryValueBinary
--@create ZelRole
--@key-object 223 1
--@create ZelObjectRole
