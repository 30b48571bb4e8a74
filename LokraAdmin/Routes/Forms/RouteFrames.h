#pragma once
// Registers the counter-reader branch: its frames by class name for the views
// and the edit form ("TFrameZelEditOrganization" for a counter reader,
// "TFrameZelEditZelRoute" and "TFrameZelEditZelRouteLokraAdmin" for a route),
// and the branch "Avläsare" as a top-level branch of the program's tree.
// Called once at start, after the users' branch and before the sync log's.
void RegisterRouteFrames();
