/*
 * Draws the event text in a framed box through the first font.
 */
#include "play/stage/event_message.h"

#include "engine/draw/draw_state.h"
#include "engine/draw/font.h"

void DrawEventMessage(std::string_view text) {
    Fonts[0].DrawStringInFrame(BackBuffer, kMessageX, kMessageY, kMessageW, kMessageH, text, 0);
}
