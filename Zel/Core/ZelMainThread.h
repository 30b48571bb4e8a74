#pragma once
// The program's main thread: the thread of the application object, or, while
// there is none (tools, logic tests), the thread that started the process.
// Process-wide state that the start-up fills on the main thread and that has
// no lock (the action list, the consumption-point type lists) checks with
// RequireMainThread that no other thread reaches it.
bool OnMainThread();
// Raises EZelInternalError "Internt fel: <what> används utanför huvudtråden"
// on any other thread, in every build.
void RequireMainThread(const char* what);
