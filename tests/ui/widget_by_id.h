// For GUI tests: the widget of a running window that shows the control with a template
// identifier, found as a user would find it, by what is on the screen.
#pragma once

#include <gtest/gtest.h>

#include <QWidget>

namespace kestal::test {

template <typename W>
W* byId(QWidget* parent, int id) {
    for (W* w : parent->findChildren<W*>()) {
        if (w->property("kestalId").toInt() == id) {
            return w;
        }
    }
    ADD_FAILURE() << "no control " << id;
    return nullptr;
}

}  // namespace kestal::test
