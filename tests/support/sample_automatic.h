#pragma once
#include "frame/session.h"

#include <utility>

namespace velmor::test {

// The automatics of a bus with light 1 and hazard lights during the stop, as the windows that
// show them are looked at.
inline void set_sample_bus_automatic(CvTable& t) {
    for (const auto& [cv, value] : {std::pair{100, 14},
                                    {103, 20},
                                    {104, 5},
                                    {105, 10},
                                    {106, 2},
                                    {109, 5},
                                    {110, 10},
                                    {111, 123},
                                    {112, 131},
                                    {23, 3},
                                    {21, 24}})
        t.set(cv, 2, QString::number(value));
}

} // namespace velmor::test
