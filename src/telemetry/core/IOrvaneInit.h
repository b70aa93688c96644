#pragma once
// A kit module that start-up creates once and initialises; lower priorities run earlier.

class IOrvaneInit {
public:
    virtual ~IOrvaneInit() = default;
    virtual void Init() = 0;
    virtual int GetPriority() = 0;
};
