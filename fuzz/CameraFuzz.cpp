// Fuzz target of the camera settings reader ("camera.xml"): the bytes are the settings file, read by the camera
// as at start-up; its zoom expression is then evaluated for the window's resolution and the camera moves a few
// steps. Whatever the file holds, the zoom must come out finite and positive (a bad expression falls back to the
// default), since the view's size is divided by it.

#include "FuzzSupport.h"
#include "Rendering/CCamera.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::HeadlessGame();
    CCamera* camera = CCamera::GetSingleton();
    FuzzSupport::WriteInput(CCamera::SETTINGS_FILE, data, size);
    camera->SetZoomExpression("1");
    camera->LoadSettings();
    camera->UpdateSettings();
    const float zoom = camera->GetZoom();
    if (!std::isfinite(zoom) || !(zoom > 0.f)) {
        fprintf(stderr, "fuzz: the camera's zoom is %g\n", static_cast<double>(zoom));
        abort();
    }
    camera->GoTo(3.f, 4.f, 0.5f);
    for (int step = 0; step < 4; ++step)
        camera->Update(0.025f);
    camera->GetViewRectInGame();
    camera->StopCamera();
    return 0;
}
