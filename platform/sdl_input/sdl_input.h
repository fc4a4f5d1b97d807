#pragma once
// Feeds the input state (platform/input_state.h) from SDL on the window
// thread, the only thread that pumps SDL's events.
//
// Keys are taken by physical key and turned into Windows virtual-key codes
// (key_map.h); auto-repeat events are ignored, as the key-down table only
// says whether a key is held. Text input is switched off so that an input
// method cannot take the letter keys for itself. Joysticks go through SDL's
// raw joystick interface, never the game-controller one, which renumbers
// buttons: a device gets the lowest free joystick id 0..7 when it appears
// (so the devices present at start keep their device order) and frees it
// when it goes; the ids of the others do not move, as on Windows.
//
// The window thread's loop calls, in this order:
//   StartInput()                  once, after SDL's video is up (SDL switches
//                                 text input on when video starts)
//   HandleInputEvent(event)       for every event it takes from SDL
//   PollJoysticks()               after every pump, to publish the snapshot
//   StopInput()                   once, before SDL_Quit

union SDL_Event;

namespace platform {

void StartInput();
void StopInput();
void HandleInputEvent(const SDL_Event& event);
void PollJoysticks();

// A d-pad (the first hat) counts as the stick along each axis on which the
// stick itself is centred. On by default; GAME_JOYSTICK_HAT=0 at start, or
// this call, turns it off so that only the axes count, as with winmm.
void SetHatCountsAsStick(bool on);

// The events as numbers (what HandleInputEvent passes on): an SDL scancode
// going down or up (auto-repeats are dropped), an SDL mouse button (1 left,
// 2 middle, 3 right, 4 and 5 the side buttons), and focus loss, which lets go
// of every key and button.
void ApplyKeyEvent(int scancode, bool down, bool repeat);
void ApplyMouseButton(int button, bool down);
void ReleaseAllInput();

}  // namespace platform
