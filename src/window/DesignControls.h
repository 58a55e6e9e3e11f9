#pragma once

#include "control/Controls.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QWidget;
class ParticleView;
class PointSeries;

// The window's Qt controls by their design names; the handlers reach them through the
// adapters of QtFace.h.
using DesignControls =
    ControlSet<QWidget, QLineEdit, QPushButton, QPlainTextEdit, ParticleView, PointSeries, QTimer>;
