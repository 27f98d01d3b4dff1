// JavaScript the module links in (--js-library). SDL's Web Audio back end
// calls two helpers that this Emscripten does not have of its own: dynCall
// (its library has it, but only links what C code names) and
// autoResumeAudioContext, which starts the sound once the player first
// touches the page (browsers keep it off until then).
mergeInto(LibraryManager.library, {
  $autoResumeAudioContext: function (context) {
    ['keydown', 'mousedown', 'touchstart', 'touchend'].forEach(function (event) {
      document.addEventListener(event, function () {
        if (context.state === 'suspended') context.resume();
      }, { capture: true, once: true });
    });
  },
  pinwheel_link_sdl_helpers__deps: ['$dynCall', '$autoResumeAudioContext'],
  pinwheel_link_sdl_helpers: function () {},
});
