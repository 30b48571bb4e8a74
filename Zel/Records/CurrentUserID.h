#pragma once
// The id of the logged-in user that record locks and change stamps use
// (-1 before any login): the session's, under its usual name.
#include "Zel/Records/ZelSession.h"

inline int CurrentUserID() { return ZelSession().UserID(); }
inline void SetCurrentUserID(int userID) { ZelSession().SetUserID(userID); }
