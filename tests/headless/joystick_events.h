/* Recorded joystick events for the tests: axis and button events as the
   Linux joystick interface delivers them, and their bytes for a file. */
#ifndef VELMORA_JOYSTICK_EVENTS_H
#define VELMORA_JOYSTICK_EVENTS_H

#include <linux/joystick.h>

#include <string>
#include <vector>

#include "common.h"

inline js_event axis(int number, int value, bool init = false)
{
    js_event e{};
    e.type = static_cast<u8>(JS_EVENT_AXIS | (init ? JS_EVENT_INIT : 0));
    e.number = static_cast<u8>(number);
    e.value = static_cast<s16>(value);
    return e;
}

inline js_event button(int number, bool down, bool init = false)
{
    js_event e{};
    e.type = static_cast<u8>(JS_EVENT_BUTTON | (init ? JS_EVENT_INIT : 0));
    e.number = static_cast<u8>(number);
    e.value = down;
    return e;
}

inline std::string bytes_of(const std::vector<js_event> &events)
{
    return std::string(reinterpret_cast<const char *>(events.data()), events.size() * sizeof(js_event));
}

#endif
