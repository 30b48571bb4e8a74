#pragma once
// Row locks on routes for the rest of the current transaction: work that
// reads a route's items and writes them back on that reading (the next
// sequence number, the renumbering on confirm) holds them, so that two
// administrators' work on one route runs one after the other. Taken in key
// order, so two moves between the same routes cannot deadlock. Raises
// EZelError when the routes cannot be locked.
#include <initializer_list>

void LockZelRoutes(std::initializer_list<int> zelRouteCodes);
