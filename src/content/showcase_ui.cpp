/*
 * Builds a demo screen of UI widgets and answers its two events. addShowcaseUi lays out the nodes,
 * adds a ShowcaseUi to the canvas and gives it pointers to the parts its handlers change. The
 * button and the slider are bound to those handlers by name: a click runs botonClickDown, a slider
 * change runs volumenChanged. Both handlers share one audio source: the slider sets its volume and
 * the button plays its clip.
 */
#include "content/showcase_ui.h"

#include <cmath>
#include <memory>

#include "content/menus/menu_look.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/engine.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace fontanal::content {

using namespace engine;

// These names are the strings passed to onClick.add and onValueChanged.add below, so renaming a
// handler means changing both places.
FONTANAL_OPERATIONS(ShowcaseUi, FONTANAL_OP(ShowcaseUi, botonClickDown), FONTANAL_OP(ShowcaseUi, volumenChanged))

void ShowcaseUi::botonClickDown() {
  // The count rises even without a label. The pointers start null and each is tested, so a part
  // that was not wired is skipped.
  ++clicks;
  if (status) status->text = "Clicks: " + std::to_string(clicks);
  if (sound) sound->playOneShot(sound->clip());
  // The flag starts false, so the first click sets it true, the value tied to "out", and the
  // second sets it back to the one tied to "in".
  if (box) box->setBool("completeOff", !box->getBool("completeOff"));
}

void ShowcaseUi::volumenChanged(float value) {
  if (sound) sound->setVolume(value);
  // Rounds to the nearest whole percent before the cast: 0.456 shows as 46%, where the cast alone
  // would give 45%.
  if (volumeLabel) volumeLabel->text = "Volume " + std::to_string(static_cast<int>(std::lround(value * 100))) + "%";
}

namespace {

const Vec4 kInk{0.09f, 0.27f, 0.47f, 1};
const Vec4 kCard{0.97f, 0.99f, 1.0f, 0.92f};
const Vec4 kOrange{1.0f, 0.66f, 0.18f, 1};

ui::Text* label(Engine& e, GameObject* parent, const char* name, const std::string& text, float size, const Vec4& color,
                ui::TextAlign align = ui::TextAlign::MiddleCenter) {
  return menus::addText(menus::makeFill(e, parent, name), text, size, color, true, align);
}

// A short soft tick: a sine burst gliding down under a filtered noise click.
std::shared_ptr<audio::Clip> tick() {
  audio::Synth s;
  audio::Synth::Note body;
  body.frequency = 1400;
  body.frequencyEnd = 700;
  body.length = 0.03f;
  body.amplitude = 0.5f;
  body.envelope = {0.002f, 0.02f, 0.3f, 0.04f};
  s.add(body);
  audio::Synth::Note noise;
  noise.wave = audio::Synth::Wave::Noise;
  noise.length = 0.01f;
  noise.amplitude = 0.25f;
  noise.lowPass = 3000;
  noise.envelope = {0.001f, 0.005f, 0.2f, 0.01f};
  s.add(noise);
  auto c = std::make_shared<audio::Clip>(s.render("Click"));
  // Done after both notes are mixed, so the two amplitudes set the balance between tone and noise,
  // and 0.8 sets the level of the sum.
  audio::Synth::normalize(*c, 0.8f);
  return c;
}

}  // namespace

void addShowcaseUi(Engine& e, GameObject* canvas) {
  ui::install(e);
  if (!canvas->getComponent<ui::Canvas>()) canvas->addComponent<ui::Canvas>();
  if (!canvas->getComponent<ui::UiRect>()) canvas->addComponent<ui::UiRect>();
  auto* ctl = canvas->addComponent<ShowcaseUi>();
  ctl->sound = canvas->addComponent<audio::AudioSource>();
  ctl->sound->setClip(tick());
  ctl->sound->setVolume(0.5f);

  // Title across the top.
  GameObject* title = menus::makeNode(e, canvas, "Title", Vec2(0.5f, 1), Vec2(0, -56), Vec2(560, 76));
  menus::addImage(title, kCard, 38);
  label(e, title, "TitleText", "Fontanal showcase", 40, kInk);

  // The info box the button plays in and out.
  GameObject* info = menus::makeNode(e, canvas, "InfoBox", Vec2(1, 1), Vec2(-190, -200), Vec2(320, 150));
  menus::addImage(info, kCard, 24);
  ctl->status = label(e, info, "status", "Clicks: 0", 34, kInk);
  ctl->box = info->addComponent<ui::Animator>();
  ctl->box->addClip(ui::AnimClip::slideIn("in", Vec2(360, 0), 0.4f));
  ctl->box->addClip(ui::AnimClip::slideOut("out", Vec2(360, 0), 0.3f));
  ctl->box->addBool("completeOff", false);
  ctl->box->addTransition("completeOff", false, "in");
  ctl->box->addTransition("completeOff", true, "out");

  // The button, bottom left: a shadow under a rounded face with a caption.
  GameObject* shadow = menus::makeNode(e, canvas, "ButtonShadow", Vec2(0, 0), Vec2(176, 64), Vec2(260, 90));
  menus::addImage(shadow, Vec4(0.04f, 0.18f, 0.35f, 0.35f), 45);
  GameObject* face = menus::makeNode(e, canvas, "ClickButton", Vec2(0, 0), Vec2(170, 72), Vec2(260, 90));
  menus::addImage(face, kOrange, 45);
  auto* b = face->addComponent<ui::Button>();
  b->onClick.add(ctl, "botonClickDown");
  label(e, face, "Caption", "Click me", 38, Vec4(1));

  // The slider on a card, bottom right: caption, track, fill and a round handle.
  GameObject* card = menus::makeNode(e, canvas, "VolumePanel", Vec2(1, 0), Vec2(-190, 75), Vec2(340, 120));
  menus::addImage(card, kCard, 24);
  GameObject* caption = menus::makeNode(e, card, "VolumeCaption", Vec2(0.5f, 1), Vec2(0, -32), Vec2(320, 44));
  ctl->volumeLabel = label(e, caption, "VolumeText", "", 30, kInk);
  GameObject* slider = menus::makeNode(e, card, "volumen1", Vec2(0.5f, 0), Vec2(0, 36), Vec2(280, 22));
  menus::addImage(slider, Vec4(0.78f, 0.84f, 0.9f, 1), 11);
  auto* sl = slider->addComponent<ui::Slider>();
  GameObject* fill = menus::makeNode(e, slider, "Fill", Vec2(0), Vec2(0), Vec2(0));
  fill->getComponent<ui::UiRect>()->stretch();
  menus::addImage(fill, Vec4(0.18f, 0.62f, 0.86f, 1), 11);
  GameObject* handle = menus::makeNode(e, slider, "Handle", Vec2(0, 0.5f), Vec2(0), Vec2(44, 44));
  menus::addImage(handle, Vec4(0.09f, 0.27f, 0.47f, 1), 22);
  sl->fillRect = fill->getComponent<ui::UiRect>();
  sl->handleRect = handle->getComponent<ui::UiRect>();
  sl->onValueChanged.add(ctl, "volumenChanged");
  // Comes after the rects and the handler are set: the volume label was made empty and only
  // volumenChanged writes it, giving "Volume 50%" for 0.5.
  sl->setValue(0.5f);
}

void addShowcaseUi(Engine& e) {
  GameObject* canvas = e.createObject("Canvas");
  // The other overload does not set a layer on the canvas it is given, so it is chosen here.
  canvas->setLayer(layers::kUI);
  addShowcaseUi(e, canvas);
}

}  // namespace fontanal::content
