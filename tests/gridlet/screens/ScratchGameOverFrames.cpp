// temporary: frames of the open and close animations
#include "GameOverLookTest.cpp"
TEST_F(GameOverLook, ScratchFrames) {
    auto* s = Open(1234, 2450);
    Shot("open-000");
    Seconds(0.2f); Shot("open-020");
    Seconds(0.6f); Shot("open-080");
    Seconds(0.6f); Shot("open-140");
    Seconds(2); 
    Press(s, "RestartButton");
    Seconds(0.3f); Shot("close-030");
    Seconds(0.4f); Shot("close-070");
    Seconds(0.25f); Shot("close-095");
}
