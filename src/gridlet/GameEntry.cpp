#include "gridlet/GameEntry.h"

#include "engine/app/Application.h"
#include "gridlet/content/ThemeArt.h"
#include "gridlet/screens/CompositionRoot.h"

namespace gridlet {

void Start(engine::app::Application& application) {
    screens::BuildApplication(application.GetEngine(), application.DataDir());
}

const std::string& WindowIconSvg() {
    return content::art::AppIconSvg();
}

}  // namespace gridlet
