#pragma once
// The envelope of one message: its JSON text, its destination and its failed sends. This is
// what delivery queues, persists and posts: {"data":"<message JSON>","URL":...,"FailCount":n}.

#include <memory>
#include <string>

#include "telemetry/core/OrvaneJson.h"

class DwhMessage;

class DataWrapper {
public:
    DataWrapper() = default;
    // Serialises the message now and logs "Message created : " + the text.
    DataWrapper(std::shared_ptr<const DwhMessage> message, std::string url);

    std::shared_ptr<const DwhMessage> Message;  // empty once read back from storage
    std::string Data;
    std::string URL;
    int FailCount = 0;

    // Posts the envelope (5 s time-out); failures throw.
    void Send() const;
    void OnSendFail() { ++FailCount; }
    // Session and retention messages are never dropped; others while FailCount < 2.
    bool IsLegal() const;

    OrderedJson ToJson() const;
    static DataWrapper FromJson(const OrderedJson& j);
};
