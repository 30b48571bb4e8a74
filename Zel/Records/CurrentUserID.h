#pragma once
// The id of the logged-in user that record locks and change stamps use
// (-1 before any login).
int CurrentUserID();
void SetCurrentUserID(int userID);
