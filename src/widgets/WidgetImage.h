#pragma once

#include <QByteArray>
#include <QImage>

class QWidget;

// An image of the widget in the format "PNG" (three times the screen's size) or "SVG"
// (charts as vector drawing).
QByteArray WidgetImageBytes(QWidget* widget, const char* format);

// The widget drawn at three times the screen's pixels.
QImage PrintImage(QWidget* widget);
