#pragma once
// The process-wide log window behind LogWindow().
class TFormZelLog;

// Created on first request with date and time before each line; closing it only hides it.
TFormZelLog& LogWindowForm();
// Makes LogWindow() answer with this window's log (on the GUI thread).
void InstallLogWindow();
