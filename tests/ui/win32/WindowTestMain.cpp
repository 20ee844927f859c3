// The window tests run on this thread with COM and the common controls
// started, as the program's start gives them.
#include <gtest/gtest.h>

#include "ApiSession.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const ApiSession session;
    return RUN_ALL_TESTS();
}
