// --record writes every input write per frame; --replay feeds them back exactly, and refuses a bad
// line by file and line without applying any of it.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "frontend/input_recording.h"
#include "temp_dir.h"

namespace {

using frontend::StickRole;
using platform::Vec2;

// Writes each call as a line of text, so two runs compare as plain strings.
class CallLog final : public frontend::InputWriter {
public:
    // Public, so a test can copy one frame's calls and clear them before the next.
    std::vector<std::string> calls;
    void set_axis(std::string_view n, float v) override { add("axis " + std::string(n) + " " + num(v)); }
    void press(std::string_view n) override { add("press " + std::string(n)); }
    void release(std::string_view n) override { add("release " + std::string(n)); }
    void press_key(std::string_view n) override { add("key_down " + std::string(n)); }
    void release_key(std::string_view n) override { add("key_up " + std::string(n)); }
    void pointer_down(int id, Vec2 p) override { add("down " + std::to_string(id) + at(p)); }
    void pointer_move(int id, Vec2 p) override { add("move " + std::to_string(id) + at(p)); }
    void pointer_up(int id, Vec2 p) override { add("up " + std::to_string(id) + at(p)); }
    void cancel_pointers() override { add("cancel"); }
    void hold_stick(StickRole r, Vec2 v) override { add(std::string("hold ") + role(r) + at(v)); }
    void release_stick(StickRole r) override { add(std::string("let_go ") + role(r)); }
    // A question rather than a write, so it is not logged.
    bool over_ui(Vec2) const override { return false; }

private:
    void add(std::string s) { calls.push_back(std::move(s)); }
    // std::to_string gives six decimals, so values that differ only beyond the sixth compare as
    // equal.
    static std::string num(float v) { return std::to_string(v); }
    // Begins with a space so it can follow an id or a role directly: pointer 3 down at (120.5, 80)
    // becomes "down 3 120.500000 80.000000".
    static std::string at(Vec2 p) { return " " + num(p.x) + " " + num(p.y); }
    static const char* role(StickRole r) { return r == StickRole::move ? "move" : "look"; }
};

// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// the caller opens the file.
void write_text(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

TEST(InputRecording, AReplayRepeatsEveryWriteInItsFrameWithTheFrameTimes) {
    test_support::TempDir dir;
    const std::string path = (dir.path() / "run.jsonl").string();
    CallLog live;
    std::vector<std::vector<std::string>> frames;
    {
        // The recorder passes each write on to the live log as well as to the file, which gives
        // the test its expected calls. The enclosing block destroys it before the replay opens the
        // same file.
        frontend::RecordingWriter recorder(live, path);
        ASSERT_TRUE(recorder.ok());
        recorder.hold_stick(StickRole::move, Vec2(0.25f, -1.0f));
        recorder.press("Jump");
        recorder.pointer_down(3, Vec2(120.5f, 80.0f));
        recorder.end_frame(0.016f);
        // Copied and then cleared, so each entry holds the calls of one frame only.
        frames.push_back(live.calls);
        live.calls.clear();
        recorder.end_frame(0.033f);  // a frame with no input at all
        // Pushes an empty list. If the recording dropped idle frames, the next frame's writes
        // would be replayed one frame early and the comparison would fail.
        frames.push_back(live.calls);
        // With the first frame, this covers every kind of write the interface has. The order
        // matters too, as the lists are compared element by element.
        recorder.pointer_move(3, Vec2(121.0f, 82.0f));
        recorder.pointer_up(3, Vec2(121.0f, 82.0f));
        recorder.release("Jump");
        recorder.press_key("C");
        recorder.release_key("C");
        recorder.set_axis("Mouse X", -0.5f);
        recorder.release_stick(StickRole::look);
        recorder.cancel_pointers();
        recorder.end_frame(0.02f);
        frames.push_back(live.calls);
    }

    frontend::InputReplay replay;
    std::string error;
    ASSERT_TRUE(replay.open(path, error)) << error;
    const float expected_dt[] = {0.016f, 0.033f, 0.02f};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // A new log for each frame, so a write replayed in the wrong frame shows up in both.
        CallLog replayed;
        float dt = 0.0f;
        ASSERT_TRUE(replay.next_frame(replayed, dt, error)) << error;
        EXPECT_FLOAT_EQ(dt, expected_dt[i]);
        EXPECT_EQ(replayed.calls, frames[i]) << "frame " << i;
    }
    CallLog after;
    float dt = 0.0f;
    // False has two meanings, and the error text tells them apart: empty at the end of the
    // recording, filled in when a line is refused.
    EXPECT_FALSE(replay.next_frame(after, dt, error));
    EXPECT_TRUE(error.empty()) << "the end of a recording is not an error: " << error;
}

TEST(InputRecording, AMalformedLineIsRefusedByFileAndLineAndNotApplied) {
    const std::string good = R"({"dt":0.016,"ops":[["press","Jump"]]})";
    struct Case {
        const char* what;
        std::string line;
        const char* reason;
    };
    // The "unknown write" row puts a valid press before the bad entry. A replay that applied
    // writes while still parsing would leave that press in the log.
    const Case cases[] = {
        {"not JSON", "{\"dt\":0.016,\"ops\":[", "is not a recorded frame"},
        {"no frame time", R"({"ops":[]})", "is not a recorded frame"},
        {"a negative frame time", R"({"dt":-1,"ops":[]})", "has a bad frame time"},
        {"an unknown write", R"({"dt":0.016,"ops":[["press","Run"],["teleport",1]]})",
         "unknown or malformed write"},
        {"a write with a missing value", R"({"dt":0.016,"ops":[["axis","Horizontal"]]})",
         "unknown or malformed write"},
        {"a pointer with a text id", R"({"dt":0.016,"ops":[["down","x",1,2]]})",
         "unknown or malformed write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TempDir dir;
        const std::filesystem::path path = dir.path() / "bad.jsonl";
        // The bad line sits between two good ones, so the reported number must be 2 and the frame
        // before it must still play.
        write_text(path, good + "\n" + c.line + "\n" + good + "\n");
        frontend::InputReplay replay;
        std::string error;
        // Opening succeeds despite the bad line, which is reported only when next_frame() reaches
        // it.
        ASSERT_TRUE(replay.open(path.string(), error));
        CallLog log;
        float dt = 0.0f;
        ASSERT_TRUE(replay.next_frame(log, dt, error));
        // Drops the good frame's press, so the final check sees only what the refused line wrote.
        log.calls.clear();
        EXPECT_FALSE(replay.next_frame(log, dt, error));
        EXPECT_NE(error.find("bad.jsonl"), std::string::npos) << error;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(log.calls.empty()) << "a refused line applies none of its writes";
    }
}

TEST(InputRecording, TheHeaderKeepsWhatTheRunNeedsAndTheReplayStartsAfterIt) {
    test_support::TempDir dir;
    const std::string path = (dir.path() / "run.jsonl").string();
    CallLog live;
    {
        frontend::RecordingWriter recorder(live, path);
        // The seed is above 2147483647, the largest signed 32-bit value, so it survives only if it
        // is written and read as unsigned. The header goes in before the first frame.
        recorder.write_header(frontend::RecordingHeader{4000000000u, "assets/scenes/yard.json", 2560, 1440,
                                                        1.5f, "run.jsonl.data"});
        recorder.press("Jump");
        recorder.end_frame(0.02f);
    }
    std::string error;
    const std::optional<frontend::RecordingHeader> header = frontend::read_recording_header(path, error);
    ASSERT_TRUE(header) << error;
    EXPECT_EQ(header->seed, 4000000000u);
    EXPECT_EQ(header->scene, "assets/scenes/yard.json");
    EXPECT_EQ(header->screen_width, 2560);
    EXPECT_EQ(header->screen_height, 1440);
    EXPECT_FLOAT_EQ(header->touch_scale, 1.5f);
    EXPECT_EQ(header->data, "run.jsonl.data");

    frontend::InputReplay replay;
    ASSERT_TRUE(replay.open(path, error));
    CallLog replayed;
    float dt = 0.0f;
    ASSERT_TRUE(replay.next_frame(replayed, dt, error)) << error;
    // The live log holds just the Jump press, so this also shows that the header is neither passed
    // on as a write nor replayed as a frame.
    EXPECT_EQ(replayed.calls, live.calls);
    EXPECT_FLOAT_EQ(dt, 0.02f);
    EXPECT_FALSE(replay.next_frame(replayed, dt, error));
    EXPECT_EQ(error, "");
}

TEST(InputRecording, ARecordingWithoutAHeaderStillReplaysAndABadHeaderIsNamed) {
    const std::string frame = R"({"dt":0.016,"ops":[]})";
    struct Case {
        std::string first_line;
        const char* error;  // "" for a recording without a header
    };
    // Each faulty row breaks one field. 4294967296 is 2^32, one more than a 32-bit seed can hold,
    // and the two "data" rows name a place outside the recording's own folder.
    const Case cases[] = {
        {frame, ""},
        {R"({"recording":2,"seed":1,"scene":"first","screen":[1280,720],"touch_scale":1})",
         "another version"},
        {R"({"recording":1,"seed":-1,"scene":"first","screen":[1280,720],"touch_scale":1})", "\"seed\""},
        {R"({"recording":1,"seed":4294967296,"scene":"first","screen":[1280,720],"touch_scale":1})",
         "\"seed\""},
        {R"({"recording":1,"seed":1,"screen":[1280,720],"touch_scale":1})", "\"scene\""},
        {R"({"recording":1,"seed":1,"scene":"first","screen":[0,720],"touch_scale":1})", "\"screen\""},
        {R"({"recording":1,"seed":1,"scene":"first","screen":[1280,720],"touch_scale":0})",
         "\"touch_scale\""},
        {R"({"recording":1,"seed":1,"scene":"first","screen":[1280,720],"touch_scale":1,"data":"../home"})",
         "\"data\""},
        {R"({"recording":1,"seed":1,"scene":"first","screen":[1280,720],"touch_scale":1,"data":".."})",
         "\"data\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first_line);
        test_support::TempDir dir;
        const std::filesystem::path path = dir.path() / "run.jsonl";
        write_text(path, c.first_line + "\n" + frame + "\n");
        std::string error;
        // No header comes back in either case. A recording that simply has none leaves the error
        // empty, while a faulty one names the file, the line and the field.
        EXPECT_FALSE(frontend::read_recording_header(path.string(), error));
        if (*c.error == '\0') {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error.find("run.jsonl\" line 1"), std::string::npos) << error;
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

TEST(InputRecording, AMissingReplayFileIsReportedByName) {
    frontend::InputReplay replay;
    std::string error;
    // A missing file fails in open() itself, unlike a malformed line, which surfaces only during
    // the replay.
    EXPECT_FALSE(replay.open("/nonexistent/folder/run.jsonl", error));
    EXPECT_NE(error.find("run.jsonl"), std::string::npos) << error;
}

}  // namespace
