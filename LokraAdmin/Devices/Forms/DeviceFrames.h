#pragma once
// Registers the user branch at start: the frames of machines and pens by
// class name, and the branch's root as the first top-level branch of the
// program's tree, shown to administrators only.
void RegisterDeviceFrames();
