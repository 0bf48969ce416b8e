#pragma once

namespace engine::storage {
class PreferenceStore;
}

namespace gridlet::persistence {

/// The best score and the first-tutorial flag, straight from the preference store of the
/// current engine (an engine system installed by the composition root). Every call throws
/// std::logic_error when no store is installed.
class GlobalGameSettings {
  public:
    GlobalGameSettings() = delete;

    static int BestScore();
    static void SetBestScore(int bestScore);
    static bool IsInitialTutorialShow();
    static void SetIsInitialTutorialShow(bool shown);

  private:
    static engine::storage::PreferenceStore& Store();
};

}  // namespace gridlet::persistence
