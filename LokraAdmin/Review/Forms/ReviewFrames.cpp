/*
 * Registers the two review frame classes with the frame registry under their class names, so that
 * they can be created by name.
 */
#include "LokraAdmin/Review/Forms/ReviewFrames.h"

#include "LokraAdmin/Review/Forms/FrameZelEditReading.h"
#include "LokraAdmin/Review/Forms/FrameZelEditWelcomeLokraAdmin.h"
#include "Zel/Forms/ZelEditFrameRegistry.h"

void RegisterReviewFrames() {
    RegisterFrameZelEditClass<TFrameZelEditWelcomeLokraAdmin>(QStringLiteral("TFrameZelEditWelcomeLokraAdmin"));
    RegisterFrameZelEditClass<TFrameZelEditReading>(QStringLiteral("TFrameZelEditReading"));
}
