/*
 * Turns what happens in a run into trace records, partly by listening and partly by looking.
 * Observers set on the backends, services, log and pool write a record when they are called, while
 * AfterFrame and the Check methods compare the screens, lists and liquid with what was last
 * written and record the differences. Records go through Write, which first puts out the queued
 * body joins and then stamps the current frame and time. Preference, service and log events are
 * also handed to the invariant checker. AttachBackends has to run before AttachGame, which reads
 * the platform pointer it stores, and Detach undoes the hooks before the scene's teardown.
 */
#include "app/scenario/TraceRecorder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

#include "ads/IronSourceDemoScript.h"
#include "app/scenario/InvariantChecker.h"
#include "backends/headless/HeadlessPlatform.h"
#include "foundation/SmartPool.h"
#include "gameplay/GameplayManager.h"
#include "gameplay/Spaceship.h"
#include "gameplay/WaterController.h"
#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "platform/Ui.h"
#include "platform/host/FloatMath.h"
#include "scene/GameScene.h"
#include "scene/GameScreens.h"
#include "screens/GameplayPanel.h"
#include "screens/ListWaterPanel.h"
#include "screens/SelectDrinkPanel.h"
#include "screens/UIManager.h"
#include "services/LocalNotifications.h"

namespace {

// A change the durable store could not keep has a record of its own: the game plays on with it
// in memory, and the store writes it with its next write that works.
std::string_view PreferenceRecord(headless::MemoryPreferenceStore::Change change) {
    using Change = headless::MemoryPreferenceStore::Change;
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when a new kind of change is added. Until it gets a name, its records would carry the
    // type "?".
    switch (change) {
        case Change::Write:
            return "pref_write";
        case Change::Delete:
            return "pref_delete";
        case Change::Save:
            return "pref_save";
        case Change::WriteFailed:
            return "pref_write_failed";
        case Change::DeleteFailed:
            return "pref_delete_failed";
        case Change::SaveFailed:
            return "pref_save_failed";
    }
    return "?";
}

// These strings are the values of the "state" field in the trace, spelled as the enumerators are.
// Changing one changes the traces of runs that are otherwise the same.
std::string_view StateName(StateWater state) {
    switch (state) {
        case StateWater::None:
            return "None";
        case StateWater::Fill:
            return "Fill";
        case StateWater::Acceleration:
            return "Acceleration";
        case StateWater::EndDring:
            return "EndDring";
        case StateWater::TouchAndFill:
            return "TouchAndFill";
    }
    return "?";
}

std::string_view LevelName(platform::LogLevel level) {
    switch (level) {
        case platform::LogLevel::Info:
            return "info";
        case platform::LogLevel::Warning:
            return "warning";
        case platform::LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

std::int64_t TraceRecorder::Frame() const {
    return scene().time().frameCount;
}

// The order matters: WriteJoins moves the trace's clock back to the moment each body joined, so
// the clock must be set to the present after it. With a join queued at frame 10 and a sound at
// frame 11, the body record carries frame 10 and the sound record frame 11. The trace must have
// been attached before this is called.
TraceWriter::Record TraceRecorder::Write(std::string_view type) {
    WriteJoins();
    const platform::Time& t = scene().time();
    trace_->SetClock(t.frameCount, t.time);
    return trace_->Write(type);
}

// The three pointers are stored before the observers are set, because the handlers reach the trace
// and the checks through them as soon as a backend reports something.
void TraceRecorder::AttachBackends(headless::HeadlessPlatform& platform, TraceWriter& trace,
                                   InvariantChecker& checks) {
    platform_ = &platform;
    trace_ = &trace;
    checks_ = &checks;
    AttachAudio(platform);
    AttachPreferences(platform);
    AttachPhysics(platform);
    AttachServices(platform);
    AttachLog();
}

// One event type serves all kinds of audio effect, so its fields change meaning with the kind: the
// clip holds a mixer parameter's name or a snapshot's name for those two, and the value holds
// decibels for one and seconds for the other.
void TraceRecorder::AttachAudio(headless::HeadlessPlatform& platform) {
    using headless::RecordingAudio;
    platform.audio.SetObserver([this](const RecordingAudio::Event& e) {
        switch (e.kind) {
            case RecordingAudio::Kind::Play:
            case RecordingAudio::Kind::PlayOneShot:
                Write("sound")
                    .Text("source", e.source)
                    .Text("clip", e.clip)
                    .Bool("one_shot", e.kind == RecordingAudio::Kind::PlayOneShot);
                break;
            case RecordingAudio::Kind::Stop:
                Write("sound_stop").Text("source", e.source);
                break;
            case RecordingAudio::Kind::Mute:
            case RecordingAudio::Kind::Unmute:
                Write("mute").Text("source", e.source).Bool("mute", e.kind == RecordingAudio::Kind::Mute);
                break;
            case RecordingAudio::Kind::MixerFloat:
                Write("mixer").Text("parameter", e.clip).Float("decibels", static_cast<double>(e.value));
                break;
            case RecordingAudio::Kind::Snapshot:
                Write("snapshot").Text("snapshot", e.clip).Float("seconds", static_cast<double>(e.value));
                break;
        }
    });
}

void TraceRecorder::AttachPreferences(headless::HeadlessPlatform& platform) {
    using Store = headless::MemoryPreferenceStore;
    platform.preferences.SetObserver(
        [this](Store::Change change, std::string_view key, const Store::Value* value) {
            const int* number = value != nullptr ? std::get_if<int>(value) : nullptr;
            // A delete counts as a counter change whatever the key held, and reaches the checks as
            // an empty optional. Writes of floats and texts are left out of the checks but still
            // traced below.
            const bool deleted = change == Store::Change::Delete || change == Store::Change::DeleteFailed;
            // The game goes on with a value the store could not keep as with one it kept, so
            // the counters' checks see both.
            if (deleted || number != nullptr)
                checks_->OnCounterWrite(Frame(), key,
                                        number != nullptr ? std::optional<int>(*number) : std::nullopt);
            TraceWriter::Record record = Write(PreferenceRecord(change));
            // A save is reported for the store and not for one key, so its record ends with its
            // type.
            if (change == Store::Change::Save || change == Store::Change::SaveFailed) return;
            record.Text("key", key);
            if (number != nullptr)
                record.Int("int", *number);
            else if (const float* f = value != nullptr ? std::get_if<float>(value) : nullptr)
                record.Float("float", static_cast<double>(*f));
            else if (const std::string* text = value != nullptr ? std::get_if<std::string>(value) : nullptr)
                record.Text("text", *text);
        });
}

void TraceRecorder::AttachPhysics(headless::HeadlessPlatform& platform) {
    platform.physics.SetGravityObserver([this](platform::Vector2 g) {
        Write("gravity").Float("x", static_cast<double>(g.x)).Float("y", static_cast<double>(g.y));
    });
    platform.physics.SetBodyObserver([this](const platform::Rigidbody2D& body, bool added) {
        // A body that leaves is recorded at once. As Write puts out the queued joins first, a body
        // that joins and leaves with no record in between still shows active true before active
        // false.
        if (!added) {
            Write("body").Text("object", body.gameObject().name()).Bool("active", false);
            return;
        }
        platform::SceneObject& object = body.gameObject();
        // Nothing is written yet, so the frame and time are copied here; by the time the join is
        // put out the clock may have moved on.
        joins_.push_back(Join{object.ref(), object.name(), Frame(), scene().time().time});
    });
}

// A pooled object's body joins the world while the object is being made, before the pool gives
// it its name; its record waits for the next one, by when the pool has named it as its spawn,
// leave and return records name it, and keeps the frame and the time it joined at.
void TraceRecorder::WriteJoins() {
    // The records are written on the trace directly and not through this class's Write, which
    // calls this method and would recurse without end while the queue is still full.
    for (const Join& join : joins_) {
        const platform::SceneObject* object = join.object.get();
        trace_->SetClock(join.frame, join.time);
        // The name is read now, so that a pooled object appears under the name the pool has since
        // given it. If the object is gone, the name it had on joining stands in.
        trace_->Write("body")
            .Text("object", object != nullptr ? object->name() : join.name)
            .Bool("active", true);
    }
    joins_.clear();
}

void TraceRecorder::AttachServices(headless::HeadlessPlatform& platform) {
    // The same handler is given to all six services, and each report is traced before it is
    // checked. The reminders are hooked up separately in AttachGame and are traced without being
    // checked.
    const services::ServiceObserver service = [this](std::string_view type,
                                                     const services::ServiceFields& fields) {
        WriteService(type, fields);
        checks_->OnService(Frame(), type, fields);
    };
    platform.services.analytics.SetObserver(service);
    platform.services.remoteConfig.SetObserver(service);
    platform.services.pushMessaging.SetObserver(service);
    platform.services.attribution.SetObserver(service);
    platform.services.adNetwork.SetObserver(service);
    platform.services.appOpenAds.SetObserver(service);
}

void TraceRecorder::AttachLog() {
    scene().log().SetSink([this](platform::LogLevel level, std::string_view message, bool dropped) {
        Write("log").Text("level", LevelName(level)).Text("message", message).Bool("dropped", dropped);
        checks_->OnLog(Frame(), level, message);
    });
}

// Needs the managers to exist, since each is looked up once here and passed over when absent.
// Screens not found by name are likewise not watched. A watched screen starts with no known state,
// so the first CheckScreens writes one record for it, whether shown or hidden.
void TraceRecorder::AttachGame() {
    // The screens and popups a player sees come and go by their objects' activation.
    for (const std::string_view name : GameScreens::kNames)
        if (platform::SceneObject* screen = scene().FindObject(name))
            screens_.push_back(Watched{screen->ref(), std::nullopt});
    if (IronSourceDemoScript* ads = IronSourceDemoScript::Instance()) {
        // Detach does not remove this handler, so it holds a reference that turns null with the
        // recorder instead of a bare pointer. It also tests the platform pointer, which Detach
        // clears, so that requests made after detaching are not traced.
        const platform::Ref<TraceRecorder> self = platform::RefTo(*this);
        ads->onShowInterRequest.Add([self](std::string_view placement) {
            if (TraceRecorder* r = self.get(); r != nullptr && r->platform_ != nullptr)
                r->Write("interstitial_request").Text("placement", placement);
        });
    }
    if (services::LocalNotifications* reminders = platform_->services.notifications.get()) {
        reminders->SetObserver([this](std::string_view type, const services::ServiceFields& fields) {
            WriteService(type, fields);
        });
    }
    if (SmartPool* pool = SmartPool::Instance()) {
        // Kept so that Detach can reach the pool it hooked, or find that the pool has already
        // gone.
        pool_ = platform::RefTo(*pool);
        pool->onSpawn.push_back(
            [this](platform::SceneObject& o) { Write("spawn").Text("object", o.name()); });
        pool->onDespawn.push_back(
            [this](platform::SceneObject& o) { Write("return").Text("object", o.name()); });
    }
}

void TraceRecorder::WriteService(std::string_view type, const services::ServiceFields& fields) {
    auto record = Write(type);
    // An analytics event's parameters keep their order, as one list of name-value pairs after the
    // event's name; the fields before it (a dropped event's reason) are the record's own.
    const auto event =
        std::find_if(fields.begin(), fields.end(), [](const auto& f) { return f.first == "event"; });
    // With the fields reason=r, event=e, a=1, b=2, the record gets reason and event as fields of
    // its own, and a and b go into "parameters" as pairs. An event that ends the list gives an
    // empty "parameters". Other reports, and those without an event field, are written flat by the
    // loop below.
    if (type.starts_with("analytics_event") && event != fields.end()) {
        for (auto own = fields.begin(); own != event + 1; ++own) record.Text(own->first, own->second);
        record.Pairs("parameters", services::ServiceFields(event + 1, fields.end()));
        return;
    }
    for (const auto& [name, value] : fields) record.Text(name, value);
}

// May be called more than once: a cleared platform pointer makes later calls do nothing, which
// matters because OnDestroy calls it again after an explicit Detach. It also does nothing for a
// recorder that was never attached.
void TraceRecorder::Detach() {
    if (platform_ == nullptr) return;
    for (services::Reporting* service : std::initializer_list<services::Reporting*>{
             &platform_->services.analytics, &platform_->services.remoteConfig,
             &platform_->services.pushMessaging, &platform_->services.attribution,
             &platform_->services.adNetwork, &platform_->services.appOpenAds})
        service->SetObserver({});
    if (services::LocalNotifications* reminders = platform_->services.notifications.get())
        reminders->SetObserver({});
    platform_->audio.SetObserver({});
    platform_->preferences.SetObserver({});
    platform_->physics.SetGravityObserver({});
    platform_->physics.SetBodyObserver({});
    scene().log().SetSink({});
    // What joined during the teardown is not part of the run.
    joins_.clear();
    if (SmartPool* pool = pool_.get()) {
        pool->onSpawn.clear();
        pool->onDespawn.clear();
    }
    // Cleared last, as the lines above still go through it. From here on the advert handler from
    // AttachGame stays silent too.
    platform_ = nullptr;
}

void TraceRecorder::SetProbeInterval(double seconds) {
    probeInterval_ = seconds;
    nextProbe_ = scene().time().time;
}

void TraceRecorder::Step(std::string_view text, int line) {
    Write("step").Int("line", line).Text("step", text);
}

void TraceRecorder::WriteLiquid(std::string_view type) {
    const WaterController* water = WaterController::Instance();
    // Tested before Write, so that a scene without the liquid gets no record instead of one
    // without fields.
    if (water == nullptr) return;
    auto record = Write(type);
    AddLiquid(record, *water);
}

// Shared by the "liquid" and "probe" records, so both begin with the same fields. The level is
// left out when there is no water body, which keeps a missing one distinct from a level of 0.
void TraceRecorder::AddLiquid(TraceWriter::Record& record, const WaterController& water) {
    record.Text("state", StateName(water.stateWater));
    if (const platform::WaterBody2D* body = water.zippyWater.get())
        record.Float("level", static_cast<double>(body->height));
}

namespace {

// The sign is dropped, so a trough counts as much as a crest: columns of -0.3, 0.1 and 0.2 give
// 0.3. A surface without columns gives 0.
float LargestWave(const platform::WaterBody2D& body) {
    float largest = 0.0f;
    for (const float column : body.surface) largest = std::max(largest, std::abs(column));
    return largest;
}

// One topping at its extreme, written as its value and its object's name.
struct Extreme {
    float value = 0.0f;
    const platform::SceneObject* object = nullptr;
    void Offer(float candidate, const platform::SceneObject& o, bool better) {
        // The first topping is taken whatever the comparison says, because the starting value of 0
        // belongs to no topping. For the lowest, a first height of 2 is kept though 2 is not below
        // 0, and then 1.5 replaces it. On a tie the earlier topping stays, provided the caller
        // compares strictly.
        if (object == nullptr || better) {
            value = candidate;
            object = &o;
        }
    }
};

}  // namespace

// Goes through the topping list once for the counts and all three extremes. Without the gameplay
// manager or the cup the record gets no topping fields, which differs from a count of 0.
void TraceRecorder::AddToppings(TraceWriter::Record& record) {
    const GameplayManager* gameplay = GameplayManager::Instance();
    const Spaceship* cup = Spaceship::Instance();
    if (gameplay == nullptr || cup == nullptr) return;
    int inPlay = 0;
    int inside = 0;
    Extreme lowest, highest, fastest;
    for (const auto& ref : gameplay->listTopping) {
        const platform::SceneObject* topping = ref.get();
        // The DIY toppings hidden while the shaken drink waits are out of play.
        if (topping == nullptr || !topping->activeInHierarchy()) continue;
        ++inPlay;
        const platform::Vector3 p = topping->transform().position();
        // The glass test works in the cup's own coordinates, so the count stays right while the
        // cup is moved or tilted. The lowest and highest use the world position instead.
        const platform::Vector3 local = cup->transform().InverseTransformPoint(p);
        if (GameScene::InGlass({local.x, local.y})) ++inside;
        lowest.Offer(p.y, *topping, p.y < lowest.value);
        highest.Offer(p.y, *topping, p.y > highest.value);
        // A topping without a body still counts and can be the lowest or highest, but has no speed
        // to offer.
        if (const auto* body = topping->GetComponent<platform::Rigidbody2D>()) {
            const float speed = platform::FloatMath::Hypot(body->velocity.x, body->velocity.y);
            fastest.Offer(speed, *topping, speed > fastest.value);
        }
    }
    record.Int("toppings", inPlay).Int("inside", inside);
    const auto put = [&record](std::string_view value, std::string_view object, const Extreme& e) {
        // With no topping in play the record has the two counts of 0 and no extremes, so a made-up
        // height of 0 is never written.
        if (e.object != nullptr)
            record.Float(value, static_cast<double>(e.value)).Text(object, e.object->name());
    };
    put("lowest", "lowest_object", lowest);
    put("highest", "highest_object", highest);
    put("fastest", "fastest_object", fastest);
}

void TraceRecorder::WriteProbe() {
    const WaterController* water = WaterController::Instance();
    if (water == nullptr) return;
    auto record = Write("probe");
    AddLiquid(record, *water);
    if (const platform::WaterBody2D* body = water->zippyWater.get())
        record.Float("wave", static_cast<double>(LargestWave(*body)));
    AddToppings(record);
}

void TraceRecorder::CheckLiquid() {
    const WaterController* water = WaterController::Instance();
    if (water == nullptr) return;
    const int state = static_cast<int>(water->stateWater);
    // Compares with the last state written, so calling this after steps as well as after frames
    // does not repeat a record. A state entered and left again between two calls goes unseen.
    if (state == lastState_) return;
    lastState_ = state;
    WriteLiquid("liquid");
}

void TraceRecorder::CheckScreens() {
    for (Watched& w : screens_) {
        const platform::SceneObject* screen = w.object.get();
        // A screen counts as hidden when a parent is inactive or when its object has been
        // destroyed; a destroyed one can no longer give its name, hence the "?" below.
        const bool shown = screen != nullptr && screen->activeInHierarchy();
        // An empty optional equals neither true nor false, so the first look at a screen gets past
        // this test.
        if (w.shown == shown) continue;
        w.shown = shown;
        Write("screen").Text("screen", screen != nullptr ? screen->name() : "?").Bool("shown", shown);
    }
    CheckShownValues();
}

namespace {

// A value a screen shows, read only while the screen is shown; none otherwise.
template <class Screen, class Read>
auto WhileShown(const platform::Ref<Screen>& screen, Read read)
    -> std::optional<decltype(read(*screen.get()))> {
    const Screen* s = screen.get();
    if (s == nullptr || !s->gameObject().activeInHierarchy()) return std::nullopt;
    return read(*s);
}

bool Open(const platform::Ref<platform::Transform>& view) {
    const platform::Transform* t = view.get();
    const auto* window = t != nullptr ? t->gameObject().GetComponent<platform::UiRect>() : nullptr;
    // A list counts as open once its window is at least 1 unit high, so it may be reported before
    // it has finished growing. A missing view or rectangle reads as closed.
    return window != nullptr && window->sizeDelta.y >= 1.0f;
}

// Writes `now` under `write` when it differs from what was last written.
template <class T, class Write>
void OnChange(std::optional<T>& last, const std::optional<T>& now, Write write) {
    // A hidden screen gives no value and leaves the last one in place. If a list is open, its
    // panel is hidden and then shown with the list still open, nothing new is written.
    if (!now || now == last) return;
    last = now;
    write(*now);
}

}  // namespace

void TraceRecorder::CheckShownValues() {
    const UIManager* ui = UIManager::Instance();
    if (ui == nullptr) return;
    OnChange(toppingListOpen_,
             WhileShown(ui->gameplayPanel, [](const GameplayPanel& p) { return Open(p.scrollviewTopping); }),
             [this](bool open) { Write("list").Text("list", "topping").Bool("open", open); });
    OnChange(backgroundListOpen_,
             WhileShown(ui->gameplayPanel, [](const GameplayPanel& p) { return Open(p.scrollviewBG); }),
             [this](bool open) { Write("list").Text("list", "background").Bool("open", open); });
    OnChange(carouselTea_,
             WhileShown(ui->selectDrinkPanel, [](const SelectDrinkPanel& p) { return p.indexCurrent; }),
             [this](int tea) { Write("carousel").Int("tea", tea); });
    OnChange(liquidChosen_,
             WhileShown(ui->listWaterPanel, [](const ListWaterPanel& p) { return p.indexChose; }),
             [this](int liquid) { Write("liquid_choice").Int("liquid", liquid); });
    const platform::SpriteRenderer* bg = ui->bgGameplay.get();
    const platform::SpriteRef background = bg != nullptr ? bg->sprite : nullptr;
    // Unlike the values above, the background is followed even while the gameplay panel is hidden.
    // Nothing is written until a first sprite is set, and losing the sprite later writes an empty
    // name.
    if (background != background_) {
        background_ = background;
        Write("background").Text("sprite", background ? background->name : std::string());
    }
}

void TraceRecorder::AfterFrame() {
    // Screens and liquid come before the probe, so a change found in this frame stands ahead of
    // the probe that measures it.
    CheckScreens();
    CheckLiquid();
    // A probe is due at every multiple of the interval; the frame at or past it reports.
    if (probeInterval_ > 0.0 && scene().time().time + 1e-9 >= nextProbe_) {
        // A long frame gives one probe, not one for each multiple it passed. With an interval of
        // 0.5 and a probe due at 1.0, a frame at 2.3 reports once and the next is due at 2.5. The
        // small tolerance lets a time that rounding left just short of a multiple count as having
        // reached it.
        WriteProbe();
        while (nextProbe_ <= scene().time().time + 1e-9) nextProbe_ += probeInterval_;
    }
}
