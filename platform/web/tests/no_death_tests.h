// Included ahead of every contract test built for the page: a page runs no child processes,
// so GoogleTest has no death tests there. A death test is an accepted difference of the
// browser: it is skipped, saying why, instead of left out silently.
#pragma once

#include <gtest/gtest.h>

#ifndef EXPECT_DEATH
#define EXPECT_DEATH(statement, regex)                                                             \
    GTEST_SKIP() << "a page runs no child processes: no death test in the browser"
#endif
#ifndef ASSERT_DEATH
#define ASSERT_DEATH(statement, regex) EXPECT_DEATH(statement, regex)
#endif
