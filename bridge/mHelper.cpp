/*
 * Defines the helpers with empty bodies, so calls to them link and have no effect.
 */
#include "bridge/mHelper.h"

void mHelper::MoreApps() {}

void mHelper::openParentalGate() {}

void mHelper::shareImage() {}

void mHelper::saveImageToCameraRoll() {}

void mHelper::Show_Banner() {}

void mHelper::Hide_Banner() {}
