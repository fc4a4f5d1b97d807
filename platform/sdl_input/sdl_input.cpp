/*
 * Turns SDL events into key states and joystick snapshots in the shared input state. Key and mouse
 * events pass through HandleInputEvent to the Apply functions, which drop changes that change
 * nothing, and then to Hold, which counts holders per virtual-key code. Joystick events only open
 * and close slots; positions are read when PollJoysticks runs. All of this shares one Feeder with
 * no lock, so calls must stay on one thread. The input_test part drives the same path with virtual
 * devices and pushed events.
 */
#include "platform/sdl_input/sdl_input.h"

#include <SDL.h>

#include <array>
#include <bitset>
#include <cstdint>

#include "platform/env.h"
#include "platform/input_state.h"
#include "platform/sdl_input/key_map.h"
#include "platform/sdl_input/test_hooks.h"

namespace platform {
namespace {

// winmm's thresholds; the d-pad only moves an axis that the stick leaves
// between them.
constexpr uint32_t kAxisLow = 10000;
constexpr uint32_t kAxisHigh = 55535;
constexpr int kMouseButtons = 5;
// Indexed by SDL button number minus 1. SDL counts the middle button before the right one, so 0x04
// stands before 0x02: button 3 is index 2 and gives 0x02.
constexpr int kMouseVirtualKeys[kMouseButtons] = {0x01, 0x04, 0x02, 0x05, 0x06};

struct JoystickSlot {
    SDL_Joystick* device = nullptr;
    SDL_JoystickID instance = -1;
};

// Everything here belongs to the window thread.
struct Feeder {
    // One bit per physical key, so that each real press or release reaches the holder counts
    // exactly once.
    std::bitset<SDL_NUM_SCANCODES> scancodeDown;
    std::bitset<kMouseButtons> mouseDown;
    std::array<uint8_t, kKeyCodeCount> holders{};  // physical keys holding each code
    std::array<JoystickSlot, kMaxJoysticks> joysticks{};
    bool hatCountsAsStick = true;
    bool started = false;
};

Feeder& TheFeeder() {
    static Feeder feeder;
    return feeder;
}

// Counts the physical keys behind a code, so the code goes up only with the last of them. With
// both shifts pressed, 0x10 counts 1, 2; releasing one leaves 1 and the code stays down. The zero
// test keeps the unsigned count from wrapping to 255. The code is not range-checked here and must
// be a valid index into holders.
void Hold(int virtualKey, bool down) {
    auto& holders = TheFeeder().holders;
    uint8_t& count = holders[static_cast<size_t>(virtualKey)];
    if (down) {
        ++count;
    } else if (count > 0) {
        --count;
    }
    Input().SetKeyDown(virtualKey, count > 0);
}

// A left shift (0xA0) also holds 0x10. Both codes must see the same presses and releases, or the
// generic count would drift from its two sides.
void HoldWithGeneric(int virtualKey, bool down) {
    Hold(virtualKey, down);
    if (int generic = GenericModifierKey(virtualKey)) Hold(generic, down);
}

// The index found is the joystick id. Empty slots are skipped by their null device, whatever
// instance they carry.
int SlotOf(SDL_JoystickID instance) {
    auto& slots = TheFeeder().joysticks;
    for (int i = 0; i < kMaxJoysticks; ++i)
        if (slots[static_cast<size_t>(i)].device &&
            slots[static_cast<size_t>(i)].instance == instance)
            return i;
    return -1;
}

// A device index shifts as devices come and go, so the device is identified by its instance id.
// The SlotOf test matters because SDL may announce a device that StartInput has already opened;
// without it that device would take two slots.
void OpenJoystick(int deviceIndex) {
    SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (instance < 0 || SlotOf(instance) >= 0) return;
    for (auto& slot : TheFeeder().joysticks) {
        if (slot.device) continue;
        slot.device = SDL_JoystickOpen(deviceIndex);
        // A failed open leaves device null, so the slot still counts as free.
        slot.instance = slot.device ? SDL_JoystickInstanceID(slot.device) : -1;
        return;
    }
    // More than eight devices: the game reads no more than that.
}

void CloseJoystick(SDL_JoystickID instance) {
    int id = SlotOf(instance);
    if (id < 0) return;
    auto& slot = TheFeeder().joysticks[static_cast<size_t>(id)];
    SDL_JoystickClose(slot.device);
    // Only this slot is emptied; nothing moves up, which keeps the other ids stable.
    slot = {};
}

// Shifts SDL's signed range to 0..65535: -32768 becomes 0, 0 becomes 32768, 32767 becomes 65535.
// An axis the device lacks reads as the centre, so the hat can still move it.
uint32_t AxisPosition(SDL_Joystick* device, int axis) {
    if (axis >= SDL_JoystickNumAxes(device)) return kJoyCentre;
    return static_cast<uint32_t>(SDL_JoystickGetAxis(device, axis) + 32768);
}

bool Centred(uint32_t position) { return position > kAxisLow && position < kAxisHigh; }

JoystickReading Read(SDL_Joystick* device, bool hatCountsAsStick) {
    JoystickReading r;
    if (!device || !SDL_JoystickGetAttached(device)) return r;
    r.attached = true;
    r.x = AxisPosition(device, 0);
    r.y = AxisPosition(device, 1);
    int buttons = SDL_JoystickNumButtons(device);
    // The button mask has 32 bits, so later buttons are ignored; button 3 sets 0x8.
    for (int i = 0; i < buttons && i < 32; ++i)
        if (SDL_JoystickGetButton(device, i)) r.buttons |= 1u << i;
    if (hatCountsAsStick && SDL_JoystickNumHats(device) > 0) {
        Uint8 hat = SDL_JoystickGetHat(device, 0);
        // Each axis is decided by itself. With x at 60000 and y at 32768, a hat held up and left
        // leaves x alone and sets y to 0.
        if (Centred(r.x)) {
            if (hat & SDL_HAT_LEFT)
                r.x = 0;
            else if (hat & SDL_HAT_RIGHT)
                r.x = 65535;
        }
        if (Centred(r.y)) {
            if (hat & SDL_HAT_UP)
                r.y = 0;
            else if (hat & SDL_HAT_DOWN)
                r.y = 65535;
        }
    }
    return r;
}

}  // namespace

void StartInput() {
    Feeder& f = TheFeeder();
    if (f.started) return;
    if (auto hat = GetEnv("GAME_JOYSTICK_HAT"); hat && *hat == "0") f.hatCountsAsStick = false;
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) {
        // Set only on success, so a failed start can be tried again and StopInput does not quit a
        // subsystem that never began.
        f.started = true;
        SDL_JoystickEventState(SDL_ENABLE);
        for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenJoystick(i);
    }
    SDL_StopTextInput();
    // Publishes a first snapshot before any event has arrived.
    PollJoysticks();
}

void StopInput() {
    Feeder& f = TheFeeder();
    // The devices must be closed before the joystick subsystem that owns them is quit. The empty
    // snapshot at the end keeps readers from seeing the last positions.
    for (auto& slot : f.joysticks) {
        if (slot.device) SDL_JoystickClose(slot.device);
        slot = {};
    }
    if (f.started) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    f.started = false;
    ReleaseAllInput();
    Input().SetJoysticks({});
}

void HandleInputEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            ApplyKeyEvent(event.key.keysym.scancode, event.type == SDL_KEYDOWN,
                          event.key.repeat != 0);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            ApplyMouseButton(event.button.button, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_WINDOWEVENT:
            // Key-ups that arrive after the focus is lost find their bits already clear and are
            // dropped by ApplyKeyEvent.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAllInput();
            break;
        case SDL_JOYDEVICEADDED:
            // Here which is a device index, but in the removal event below it is an instance id;
            // the two must not be swapped.
            OpenJoystick(event.jdevice.which);
            break;
        case SDL_JOYDEVICEREMOVED:
            CloseJoystick(event.jdevice.which);
            break;
        default:
            break;
    }
}

// Every slot is read anew and published in one call; a slot without a device gives a default
// reading, not attached.
void PollJoysticks() {
    const Feeder& f = TheFeeder();
    std::array<JoystickReading, kMaxJoysticks> readings{};
    for (int i = 0; i < kMaxJoysticks; ++i)
        readings[static_cast<size_t>(i)] =
            Read(f.joysticks[static_cast<size_t>(i)].device, f.hatCountsAsStick);
    Input().SetJoysticks(readings);
}

void SetHatCountsAsStick(bool on) { TheFeeder().hatCountsAsStick = on; }

void ApplyKeyEvent(int scancode, bool down, bool repeat) {
    if (repeat || scancode < 0 || scancode >= SDL_NUM_SCANCODES) return;
    auto& pressed = TheFeeder().scancodeDown;
    // A second down, or an up without a down, stops here. This keeps the holder counts balanced.
    if (pressed.test(static_cast<size_t>(scancode)) == down) return;
    pressed.set(static_cast<size_t>(scancode), down);
    // A key without a code is still tracked in scancodeDown but holds nothing.
    if (int virtualKey = VirtualKeyFromScancode(scancode)) HoldWithGeneric(virtualKey, down);
}

void ApplyMouseButton(int button, bool down) {
    if (button < 1 || button > kMouseButtons) return;
    auto& pressed = TheFeeder().mouseDown;
    size_t bit = static_cast<size_t>(button - 1);
    if (pressed.test(bit) == down) return;
    pressed.set(bit, down);
    Hold(kMouseVirtualKeys[bit], down);
}

// The bits and the counts must be cleared together. If a count of 1 survived, the next press would
// make it 2 and the release would leave the code down. Joysticks are not touched.
void ReleaseAllInput() {
    Feeder& f = TheFeeder();
    f.scancodeDown.reset();
    f.mouseDown.reset();
    f.holders.fill(0);
    Input().ReleaseAllKeys();
}

// ---- test hooks -----------------------------------------------------------

namespace input_test {

// m_handle is set only when both attaching and opening worked, so Attached reports the whole
// result. SDL counts opens, so this handle and the feeder's are closed independently.
VirtualJoystick::VirtualJoystick(int axes, int buttons, int hats) {
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, axes, buttons, hats);
    if (index < 0) return;
    SDL_Joystick* device = SDL_JoystickOpen(index);
    if (!device) {
        SDL_JoystickDetachVirtual(index);
        return;
    }
    m_handle = device;
    m_instanceId = SDL_JoystickInstanceID(device);
}

VirtualJoystick::~VirtualJoystick() {
    if (!m_handle) return;
    SDL_JoystickClose(static_cast<SDL_Joystick*>(m_handle));
    // The device's index may have changed since it was attached, so it is looked up again by
    // instance id.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == m_instanceId) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
}

void VirtualJoystick::SetAxis(int axis, int16_t value) {
    if (m_handle) SDL_JoystickSetVirtualAxis(static_cast<SDL_Joystick*>(m_handle), axis, value);
}

void VirtualJoystick::SetButton(int button, bool down) {
    if (m_handle)
        SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(m_handle), button, down ? 1 : 0);
}

void VirtualJoystick::SetHat(int hat, uint8_t bits) {
    if (m_handle) SDL_JoystickSetVirtualHat(static_cast<SDL_Joystick*>(m_handle), hat, bits);
}

void PushKeyEvent(int scancode, bool down, bool repeat) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    SDL_PushEvent(&e);
}

void PushMouseButtonEvent(int button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = static_cast<Uint8>(button);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

void PushFocusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
}

void PumpInputEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleInputEvent(e);
    // Polled after the queue is empty, so devices added or removed in this turn are already in the
    // snapshot.
    PollJoysticks();
}

void StartTextInput() { SDL_StartTextInput(); }

bool TextInputActive() { return SDL_IsTextInputActive() == SDL_TRUE; }

int JoystickIdOf(int instanceId) { return SlotOf(instanceId); }

}  // namespace input_test
}  // namespace platform
