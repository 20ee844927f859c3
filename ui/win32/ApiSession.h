// What the windows need of this thread before the first one is created:
// COM, for the file dialog and the screen readers' names, and the common
// controls of version 6. Held by the program's start, and by the window
// tests, for as long as windows exist.
#pragma once

class ApiSession {
public:
    ApiSession();
    ~ApiSession();
    ApiSession(const ApiSession&) = delete;
    ApiSession& operator=(const ApiSession&) = delete;

private:
    bool comStarted_ = false;
};
