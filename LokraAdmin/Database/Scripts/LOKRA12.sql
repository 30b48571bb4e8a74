-- Reading routes; the route structure comes with them.
--@create ZelRoute
--@create ZelRouteItem
select UpdateVersionInfo(28, 1, 1, 0);
Go
