#pragma once
// The synchronisation log in the program: its entry's view frame, and the log
// as the last of the tree's top-level branches. Called once at start.
void RegisterSyncLogFrames();
