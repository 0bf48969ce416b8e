#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/di/LifetimeScope.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "gridlet/content/BoardTemplates.h"
#include "gridlet/content/BottomBarTemplate.h"
#include "gridlet/content/Build.h"
#include "gridlet/content/CellArt.h"
#include "gridlet/content/ShapeTable.h"
#include "gridlet/content/ShapeTemplates.h"
#include "gridlet/gameplay/BoardPresenter.h"
#include "gridlet/gameplay/GameBoardCellSpawner.h"
#include "gridlet/gameplay/ScoreController.h"
#include "gridlet/gameplay/ShapeProvider.h"
#include "gridlet/gameplay/UniversalGameBoard.h"
#include "gridlet/interaction/DragAndDropEngine.h"
#include "gridlet/interaction/ShapeComponent.h"
#include "gridlet/interaction/ShapeHolder.h"
#include "gridlet/interaction/ShapePanel.h"
#include "gridlet/persistence/PreferenceDataSource.h"
#include "gridlet/persistence/PreferenceKeys.h"
#include "gridlet/persistence/TempDataDirectory.h"
#include "gridlet/screens/GameScreenRegistrations.h"

namespace gridlet::fixtures {

/// The board, the panel and the holder wired in a scope as the game screen wires them, driven
/// through the real event system. The window is 1080 × 1920 pixels: one pixel per layout unit.
class GameplayAssembly : public ::testing::Test {
  protected:
    using Extra = std::function<void(engine::di::ContainerBuilder&)>;

    void Assemble(const Extra& extra = {}) {
        engine.GetLog().SetEchoToStderr(false);
        engine.Seed(7);
        engine.System<engine::ui::Camera>().SetWindowPixels(1080, 1920);
        auto& scene = engine.GetScene();
        canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<engine::ui::CanvasScaler>();
        screen = content::build::Fill(*canvas, "GameScreen");
        const auto& sprites = content::DefaultCellSprites();
        screen->AddComponent<interaction::DragAndDropEngine>();
        screen->AddComponent<gameplay::ShapeProvider>(content::ShapeTemplates(sprites),
                                                      content::ShapeGenerationTable());
        screen->AddComponent<gameplay::CellSpriteProvider>(sprites);
        screen->AddComponent<gameplay::GameBoardCellSpawner>(
            content::CellViewTemplate("0-0", sprites.Green));
        auto* boardContainer =
            content::build::Child(*screen, "BoardContainer", {1000, 1000}, {0, 200});
        content::BoardTemplate().Instantiate(scene, boardContainer);
        auto* bottom = content::build::Child(*screen, "BottomActionBar", {1040, 300}, {0, -560});
        content::BottomBarTemplate().Instantiate(scene, bottom);
        scope = screen->AddComponent<engine::di::LifetimeScope>(
            [extra](engine::di::ContainerBuilder& b) {
                screens::RegisterShapeSources(b);
                screens::BuildInstantiateWidgets(b);
                screens::BuildDragAndDropService(b);
                if (extra) {
                    extra(b);
                }
            });
        Frame();  // entry points start
        board = screen->GetComponentInChildren<gameplay::UniversalGameBoard>();
        board->Layout();
        panel = screen->GetComponentInChildren<interaction::ShapePanel>();
        holder = screen->GetComponentInChildren<interaction::ShapeHolder>();
        dragAndDrop = screen->GetComponent<interaction::DragAndDropEngine>();
        score = &Resolve<gameplay::IScoreController>();
        presenter = &Resolve<gameplay::BoardPresenter>();
    }

    template <class T>
    T& Resolve() {
        return scope->GetContainer()->Resolve<T>();
    }

    void Frame() { engine.Step(1.f / 60.f); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60) + 1); }

    const engine::scene::Template& ShapeTemplate(int id) {
        return *Resolve<gameplay::ShapeProvider>().GetShape(id);
    }
    /// Puts the given shapes into slots 0, 1, 2 and lets them settle.
    void DealShapes(const std::vector<int>& ids) {
        std::vector<const engine::scene::Template*> templates;
        for (int id : ids) {
            templates.push_back(&ShapeTemplate(id));
        }
        panel->SetShapes(templates);
        Seconds(0.4f);
    }
    interaction::ShapeComponent* SlotShape(int slot) {
        interaction::ShapeComponent* shape = nullptr;
        panel->Containers()[slot]->TryGetShapeComponent(shape);
        return shape;
    }
    interaction::ShapeComponent* HeldShape() {
        interaction::ShapeComponent* shape = nullptr;
        holder->TryGetShape(shape);
        return shape;
    }
    gameplay::BoardCellContainer& Cell(int row, int column) {
        return *board->CellContainers()[row * 9 + column];
    }
    engine::Vector2 CellCentre(int row, int column) {
        const engine::Vector3 p = Cell(row, column).Transform().WorldPosition();
        return {p.x, p.y};
    }
    static engine::Vector2 World(const engine::scene::RectTransform& t) {
        const engine::Vector3 p = t.WorldPosition();
        return {p.x, p.y};
    }
    void FillCells(const std::vector<std::string>& picture) {
        auto& spawner = Resolve<gameplay::GameBoardCellSpawner>();
        for (int r = 0; r < static_cast<int>(picture.size()); ++r) {
            for (int c = 0; c < 9; ++c) {
                if (picture[r][c] == '#') {
                    spawner.SpawnTo(Cell(r, c));
                }
            }
        }
        Frame();
    }
    std::vector<std::string> Picture() {
        std::vector<std::string> rows;
        for (int r = 0; r < 9; ++r) {
            std::string row;
            for (int c = 0; c < 9; ++c) {
                row += Cell(r, c).IsFilled() ? '#' : '.';
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Pointer, in world units; each call is one frame.
    engine::ui::EventSystem& Events() { return engine.System<engine::ui::EventSystem>(); }
    engine::Vector2 Pixels(engine::Vector2 world) {
        return engine.System<engine::ui::Camera>().WorldToScreen(world);
    }
    void Down(engine::Vector2 world) {
        Events().PointerDown(Pixels(world));
        Frame();
    }
    void Move(engine::Vector2 world) {
        Events().PointerMove(Pixels(world));
        Frame();
    }
    void Up(engine::Vector2 world) {
        Events().PointerUp(Pixels(world));
        Frame();
    }

    /// Picks the shape up, lets it zoom, and moves it so that its first block lies over `target`.
    /// Returns the pointer position; the pointer stays pressed.
    engine::Vector2 DragFirstBlockTo(interaction::ShapeComponent& shape, engine::Vector2 target) {
        const engine::Vector2 start = World(shape.RectTransform());
        Down(start);
        Move(start + engine::Vector2{0.3f, 0.3f});
        Seconds(0.4f);
        const engine::Vector2 pivot = World(shape.RectTransform());
        const engine::Vector2 block = World(*shape.FirstBlock().Block.Get());
        const engine::Vector2 pointer = target - (block - pivot) - engine::Vector2{0, 0.2f};
        // The second move is a no-op for the hover check (it judges the shape where the move
        // put it); it keeps the pointer's last event a drag, as a real hand's is.
        Move(pointer);
        Move(pointer + engine::Vector2{0.001f, 0});
        return pointer;
    }

    /// A preference store on a fresh temporary directory (made on the first call, then kept),
    /// installed as the engine's as the composition root installs the player's. Each call
    /// opens a new store object on the same directory, as a restarted game would.
    engine::storage::PreferenceStore& InstallPreferenceStore() {
        if (!dataDirectory) {
            dataDirectory = std::make_unique<TempDataDirectory>();
        }
        auto store = std::make_shared<engine::storage::PreferenceStore>(dataDirectory->Path(),
                                                                        engine.GetLog());
        engine.SetSystem<engine::storage::PreferenceStore>(store);
        preferences = store.get();
        return *store;
    }
    /// The turn pipeline and the saved game, with the saved-game data source on the installed
    /// store (installing one when there is none). Use it as (or inside) the extra configure.
    void RegisterTurnPipeline(engine::di::ContainerBuilder& b) {
        if (preferences == nullptr) {
            InstallPreferenceStore();
        }
        screens::BuildBoardStatusChecked(b);
        screens::BuildSaveLoadSystem(b);
        b.RegisterInstance(std::make_shared<persistence::PreferenceDataSource>(
                               *preferences, persistence::GAME_SESSION_DATA_PREF))
            .As<persistence::IDataSource>();
    }

    // Before the engine: the store it owns closes before the directory goes.
    std::unique_ptr<TempDataDirectory> dataDirectory;
    engine::core::Engine engine;
    engine::storage::PreferenceStore* preferences = nullptr;
    engine::scene::SceneObject* canvas = nullptr;
    engine::scene::SceneObject* screen = nullptr;
    engine::di::LifetimeScope* scope = nullptr;
    gameplay::UniversalGameBoard* board = nullptr;
    interaction::ShapePanel* panel = nullptr;
    interaction::ShapeHolder* holder = nullptr;
    interaction::DragAndDropEngine* dragAndDrop = nullptr;
    gameplay::IScoreController* score = nullptr;
    gameplay::BoardPresenter* presenter = nullptr;
};

}  // namespace gridlet::fixtures
