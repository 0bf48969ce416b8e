// Every hint, interrupted at every frame of its wait, its loop and its close: by leaving the
// screen, by a pick-up, by a drop. Run in the sanitizer build, a use after free fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "gridlet/tutorials/TutorialAssembly.h"

using namespace gridlet;

namespace {

enum class Act { Home, PickUp, Drop };

const char* Name(Act act) {
    switch (act) {
        case Act::Home:
            return "Home";
        case Act::PickUp:
            return "pick-up";
        case Act::Drop:
            return "drop";
    }
    return "?";
}

/// One fresh game screen per interruption.
class Game final : public fixtures::TutorialAssembly {
  public:
    void TestBody() override {}
    using TutorialAssembly::Down;
    using TutorialAssembly::Failures;
    using TutorialAssembly::ForgottenTasks;
    using TutorialAssembly::notifier;
    using TutorialAssembly::Overlay;
    using TutorialAssembly::SlotShape;
    using TutorialAssembly::Up;
    using TutorialAssembly::World;

    void Open(bool holderHint) {
        // Hundreds of durable stores: in memory where the system has a memory file system.
        std::error_code error;
        if (std::filesystem::is_directory("/dev/shm", error)) {
            dataDirectory = std::make_unique<fixtures::TempDataDirectory>("/dev/shm");
        }
        AssembleTutorials(holderHint);
        DealShapes({7, 0, 9});
        if (holderHint) {
            Seconds(1);  // past the first-game hint's wait
            notifier->OnMoveShapeToHolder.Invoke();
        }
    }
    void Steps(int frames) { Frames(frames); }

    bool Showing() { return Overlay() != nullptr; }

    /// `target`: where a drop lets go (a board cell, or the holder).
    void Do(Act act, engine::Vector2 target) {
        interaction::ShapeComponent* first = SlotShape(0);
        switch (act) {
            case Act::Home:
                DestroyScreen();
                Frame();  // cancelled waits end in the update after the scope's end
                EXPECT_EQ(ForgottenTasks(), 0u) << "work of the gone screen is still running";
                return;
            case Act::PickUp:
                if (first != nullptr) {
                    Down(World(first->RectTransform()));
                }
                return;
            case Act::Drop:
                if (first != nullptr) {
                    Down(World(first->RectTransform()));
                    Move(target);
                    Move(target + engine::Vector2{0.001f, 0});
                    Up(target + engine::Vector2{0.001f, 0});
                }
                return;
        }
    }
    engine::Vector2 BoardTarget() { return CellCentre(4, 4); }
    engine::Vector2 HolderTarget() { return World(holder->ShapeArea()); }

    /// What must hold once the act has settled.
    void Check(Act act, bool wasShowing, const std::string& where) {
        SCOPED_TRACE(where);
        EXPECT_TRUE(Failures().empty()) << (Failures().empty() ? "" : Failures().front());
        if (act == Act::Home) {
            return;
        }
        if (wasShowing) {
            EXPECT_FALSE(Showing());
            EXPECT_EQ(CanvasOf(board->RectTransform()), nullptr);
            for (interaction::ShapeComponent* shape : panel->GetShapes()) {
                EXPECT_EQ(CanvasOf(*shape), nullptr);
            }
        }
    }
};

constexpr int kIntroFrames = 35 + 24 + 110 + 4;  // rest of the 1 s wait, fade-in, a loop
constexpr int kHolderFrames = 24 + 24 + 96 + 4;  // 0.4 s wait, fade-in, a loop
constexpr int kCloseFrames = 14;                 // the 0.2 s close, and a frame on each side
constexpr int kHolderCloseFrames = 26;           // the 0.4 s fade-out

TEST(TutorialWorstMoment, FirstGameHintInterruptedAtEveryFrameOfItsWaitAndLoop) {
    // The frame in which the hint first shows.
    int hintFrame = 0;
    {
        auto probe = std::make_unique<Game>();
        probe->Open(false);
        while (!probe->Showing() && hintFrame < kIntroFrames) {
            probe->Steps(1);
            ++hintFrame;
        }
    }
    for (Act act : {Act::Home, Act::PickUp, Act::Drop}) {
        for (int k = 0; k <= kIntroFrames; ++k) {
            auto run = std::make_unique<Game>();
            run->Open(false);
            run->Steps(k);
            const bool showing = run->Showing();
            run->Do(act, run->BoardTarget());
            run->Steps(40);
            const bool beforeTheHint = k < 35;
            // A drop presses in frame k + 1 and lets go in frame k + 4 (input comes before the
            // hint's update in a frame): let go once the hint shows, it closes the hint.
            const bool letGoBeforeTheHint = act != Act::Drop || k + 4 <= hintFrame;
            if (act != Act::Home && beforeTheHint && letGoBeforeTheHint) {
                run->Steps(40);
                EXPECT_TRUE(run->Showing()) << Name(act) << " at " << k << ": the hint still shows";
            } else if (act == Act::Drop && beforeTheHint) {
                EXPECT_FALSE(run->Showing()) << "drop at " << k << ": let go, the hint closes";
                EXPECT_TRUE(run->Failures().empty());
            } else {
                run->Check(act, showing, std::string(Name(act)) + " at frame " + std::to_string(k));
            }
            if (::testing::Test::HasFailure()) {
                return;
            }
        }
    }
}

TEST(TutorialWorstMoment, FirstGameHintInterruptedAtEveryFrameOfItsClose) {
    for (Act act : {Act::Home, Act::PickUp, Act::Drop}) {
        for (int j = 0; j <= kCloseFrames; ++j) {
            auto run = std::make_unique<Game>();
            run->Open(false);
            run->Steps(35 + 24 + 20);
            ASSERT_TRUE(run->Showing());
            // A pick-up that lets go again at once starts the close; the act follows.
            const engine::Vector2 at = Game::World(run->SlotShape(0)->RectTransform());
            run->Down(at);
            run->Up(at);
            run->Steps(j);
            run->Do(act, run->BoardTarget());
            run->Steps(40);
            run->Check(act, true, std::string(Name(act)) + " at close frame " + std::to_string(j));
            if (::testing::Test::HasFailure()) {
                return;
            }
        }
    }
}

TEST(TutorialWorstMoment, HolderHintInterruptedAtEveryFrameOfItsWaitAndLoop) {
    for (Act act : {Act::Home, Act::PickUp, Act::Drop}) {
        for (int k = 0; k <= kHolderFrames; ++k) {
            auto run = std::make_unique<Game>();
            run->Open(true);
            run->Steps(k);
            run->Do(act, run->HolderTarget());
            run->Steps(40);
            run->Check(act, true, std::string(Name(act)) + " at frame " + std::to_string(k));
            if (act != Act::Home) {
                EXPECT_EQ(run->ForgottenTasks(), 0u) << "the loop is over";
            }
            if (::testing::Test::HasFailure()) {
                return;
            }
        }
    }
}

TEST(TutorialWorstMoment, HolderHintInterruptedAtEveryFrameOfItsCloseOrAskedAgain) {
    for (Act act : {Act::Home, Act::PickUp, Act::Drop}) {
        for (int j = 0; j <= kHolderCloseFrames; ++j) {
            auto run = std::make_unique<Game>();
            run->Open(true);
            run->Steps(60);
            const engine::Vector2 at = Game::World(run->SlotShape(1)->RectTransform());
            run->Down(at);
            run->Up(at);
            run->Steps(j);
            run->Do(act, run->HolderTarget());
            run->Steps(40);
            run->Check(act, true, std::string(Name(act)) + " at close frame " + std::to_string(j));
            if (act != Act::Home) {
                // Asked again after the close: a hint that animates.
                run->notifier->OnMoveShapeToHolder.Invoke();
                run->Steps(50);
                ASSERT_TRUE(run->Showing());
                EXPECT_GT(run->Overlay()->HandImage().Alpha(), 0.9f);
            }
            if (::testing::Test::HasFailure()) {
                return;
            }
        }
    }
}

}  // namespace
