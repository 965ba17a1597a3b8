// Where tervin-calc's texts go: an interface, a standard stream behind it, or a string for tests.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

class TextSink {
public:
    virtual ~TextSink() = default;
    virtual void Write(std::string_view text) = 0;
    // Makes sure everything written has gone through; empty when it has, else the reason.
    virtual std::string Finish() = 0;
    // The reason of the first failed write so far, or empty.
    virtual std::string Failure() const = 0;
};

class StringSink : public TextSink {
public:
    void Write(std::string_view text) override { text_ += text; }
    std::string Finish() override { return {}; }
    std::string Failure() const override { return {}; }
    const std::string &Text() const { return text_; }
    void Clear() { text_.clear(); }

private:
    std::string text_;
};

// A C stream such as stdout: every write and the final flush are checked.
class StreamSink : public TextSink {
public:
    explicit StreamSink(std::FILE *stream) : stream_(stream) {}
    void Write(std::string_view text) override;
    std::string Finish() override;
    std::string Failure() const override { return failure_; }

private:
    std::FILE *stream_;
    std::string failure_;
};
