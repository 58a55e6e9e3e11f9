#pragma once

// Which control sent an event. The handlers pass it on; none of them looks at it. The numbered
// names are the design's; docs/design-names.md decodes them.
enum class ControlId {
    Form1,
    Button1,
    Button2,
    Button3,
    Button4,
    Button5,
    Button6,
    Button7,
    Button8,
    Button9,
    Button10,
    Edit1,
    Edit2,
    Edit3,
    Edit4,
    Edit11,
    Edit13,
    Edit14,
    Timer1,
    Timer2,
    Menu,
};
