#pragma once
// Registers the review's frames by class name for the views and the edit
// form: "TFrameZelEditWelcomeLokraAdmin" (the view of the tree's root) and
// "TFrameZelEditReading" (the view of a reading node). Called once at start.
void RegisterReviewFrames();
