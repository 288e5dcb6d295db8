// tests/support/Environment.h: the time zone and locale variables set for one test
// and put back after it. An EnvironmentGuard notes TZ, LC_ALL, LC_TIME, LANG and
// LOCPATH as the machine running the tests has them, and its end restores each (or
// unsets it again) and calls tzset, so the C library's zone is the machine's again
// too. Change them through set and setZone, which fail the test for any other
// variable or when no guard lives to put it back.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace testsupport {

class EnvironmentGuard {
public:
    EnvironmentGuard() {
        for (const char *name : names) {
            const char *value = std::getenv(name);
            saved.push_back({name, value != nullptr, value != nullptr ? value : ""});
        }
        ++liveGuards();
    }
    EnvironmentGuard(const EnvironmentGuard &) = delete;
    EnvironmentGuard &operator=(const EnvironmentGuard &) = delete;
    ~EnvironmentGuard() {
        for (const Saved &entry : saved)
            if (entry.present)
                setenv(entry.name, entry.value.c_str(), 1);
            else
                unsetenv(entry.name);
        tzset();
        --liveGuards();
    }

    // Null unsets the variable. No tzset: a test of a zone changed behind the C
    // library's back sets TZ this way. A variable no guard will put back is left alone.
    static void set(const char *name, const char *value) {
        if (liveGuards() == 0 || !isGuarded(name)) {
            ADD_FAILURE() << name << " would not be put back after the test; left as it is";
            return;
        }
        if (value == nullptr)
            unsetenv(name);
        else
            setenv(name, value, 1);
    }

    static void setZone(const char *zone) {
        set("TZ", zone);
        tzset();
    }

private:
    static int &liveGuards() {
        static int count = 0;
        return count;
    }
    static bool isGuarded(const char *name) {
        for (const char *guarded : names)
            if (strcmp(guarded, name) == 0) return true;
        return false;
    }

    static constexpr const char *names[] = {"TZ", "LC_ALL", "LC_TIME", "LANG", "LOCPATH"};
    struct Saved {
        const char *name;
        bool present;
        std::string value;
    };
    std::vector<Saved> saved;
};

}  // namespace testsupport
