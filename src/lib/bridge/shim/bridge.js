// Orvela page bridge. The shell injects this at document start into the top frame of pages
// served from its own scheme, and only there; it is the only page code that talks to the shell
// (web/core/native/ wraps it for the page application).
//
// window.__orvela (frozen, cannot be replaced):
//   invoke(cmd, args) -> Promise     resolves with the command's JSON value; rejects with the
//                                    error text (a string)
//   listen(event, handler) -> Promise<unlisten>
//                                    subscribes through "core:event|listen", so it is refused in
//                                    pop-up windows; handler receives { event, id, payload };
//                                    unlisten() stops it (and answers a promise)
//   emit(event, payload) -> Promise  "core:event|emit": to every window that listens
//   label                            this window's label: "main", "notification-<kind>-<seconds>";
//                                    asked from the shell as the page starts (null until the
//                                    answer is in, which is before the page's own scripts run)
//   _dispatch(event, payload)        how the shell delivers events (__emit is the same function)
//
// Command names: the program's own commands are bare ("set_custom_reminder"); platform commands
// are "<module>|<command>" ("dialog|save", "fs|write_file", "core:path|join", "shell|open",
// "updater|check", "core:event|emit_to", "core:window|scale_factor"). A refused one rejects with
// "Command <full name> not allowed by ACL". Typed arrays and ArrayBuffers inside arguments travel
// as arrays of byte values.
//
// The page's alert() goes to "dialog|message" without waiting; confirm() answers the promise of
// "dialog|confirm". Clicks on links with target "_blank" to http(s), mailto or tel addresses go
// to "shell|open" instead of navigating.
(function () {
  'use strict';
  if (Object.prototype.hasOwnProperty.call(window, '__orvela')) return;

  var HANDLER = __ORVELA_HANDLER__;
  // Proves to the shell that a message comes from this top frame; never leaves this closure.
  var FRAME_KEY = __ORVELA_FRAME_KEY__;
  var label = null;

  // Taken once, before any page script runs, so that a page cannot swap the channel.
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers[HANDLER];
  var post = channel ? channel.postMessage.bind(channel) : null;

  function textOf(error) {
    if (typeof error === 'string') return error;
    if (error && typeof error.message === 'string') return error.message;
    return String(error);
  }

  function bytesReplacer(key, value) {
    if (value instanceof ArrayBuffer) return Array.from(new Uint8Array(value));
    if (ArrayBuffer.isView(value)) {
      return Array.from(new Uint8Array(value.buffer, value.byteOffset, value.byteLength));
    }
    return value;
  }

  function unwrap(reply) {
    var r = reply;
    if (typeof r === 'string') {
      try {
        r = JSON.parse(r);
      } catch (e) {
        return Promise.reject('malformed reply from the shell');
      }
    }
    if (r && r.ok === true) return r.value === undefined ? null : r.value;
    if (r && r.ok === false && typeof r.error === 'string') return Promise.reject(r.error);
    return Promise.reject('malformed reply from the shell');
  }

  function invoke(cmd, args) {
    if (typeof cmd !== 'string') return Promise.reject('command name must be a string');
    if (!post) return Promise.reject('the shell bridge is not available');
    var text;
    try {
      text = JSON.stringify({ cmd: cmd, args: args === undefined ? {} : args, frame: FRAME_KEY }, bytesReplacer);
    } catch (e) {
      return Promise.reject(textOf(e));
    }
    var sent;
    try {
      sent = post(text);
    } catch (e) {
      return Promise.reject(textOf(e));
    }
    return Promise.resolve(sent).then(unwrap, function (e) {
      return Promise.reject(textOf(e));
    });
  }

  // event name -> Map(listener id -> handler)
  var listeners = new Map();

  function listen(event, handler) {
    if (typeof handler !== 'function') return Promise.reject('handler must be a function');
    var name = String(event);
    return invoke('core:event|listen', { event: name }).then(function (id) {
      if (!listeners.has(name)) listeners.set(name, new Map());
      listeners.get(name).set(id, handler);
      var active = true;
      return function unlisten() {
        if (!active) return Promise.resolve(null);
        active = false;
        var forEvent = listeners.get(name);
        if (forEvent) {
          forEvent.delete(id);
          if (forEvent.size === 0) listeners.delete(name);
        }
        return invoke('core:event|unlisten', { event: name, id: id }).catch(function () {
          return null;
        });
      };
    });
  }

  function emit(event, payload) {
    return invoke('core:event|emit', {
      event: String(event),
      payload: payload === undefined ? null : payload,
    });
  }

  function dispatch(event, payload) {
    var forEvent = listeners.get(event);
    if (!forEvent) return;
    Array.from(forEvent).forEach(function (entry) {
      try {
        var result = entry[1]({ event: event, id: entry[0], payload: payload });
        if (result && typeof result.catch === 'function') {
          result.catch(function (e) {
            console.error(e);
          });
        }
      } catch (e) {
        console.error(e);
      }
    });
  }

  var api = { invoke: invoke, listen: listen, emit: emit, _dispatch: dispatch, __emit: dispatch };
  Object.defineProperty(api, 'label', {
    get: function () {
      return label;
    },
    enumerable: true,
  });
  invoke('__window_label').then(
    function (value) {
      label = value;
    },
    function () {
      return null;
    },
  );

  Object.defineProperty(window, '__orvela', {
    value: Object.freeze(api),
    writable: false,
    configurable: false,
    enumerable: false,
  });

  // Native message boxes for alert and confirm.
  window.alert = function alert(message) {
    invoke('dialog|message', { message: arguments.length ? String(message) : '' }).catch(function () {
      return null;
    });
  };
  window.confirm = function confirm(message) {
    return invoke('dialog|confirm', { message: arguments.length ? String(message) : '' });
  };

  // Links meant for a new window open with the system's default handler.
  var EXTERNAL = /^(https?:\/\/|mailto:|tel:)/i;
  function linkOf(node) {
    var el = node;
    while (el && !(el.nodeType === 1 && String(el.tagName).toLowerCase() === 'a')) {
      el = el.parentNode;
    }
    return el;
  }
  function onClick(e) {
    var link = linkOf(e.target);
    if (!link) return;
    var href = typeof link.href === 'string' ? link.href : '';
    if (!href || !EXTERNAL.test(href) || link.target !== '_blank') return;
    e.preventDefault();
    invoke('shell|open', { url: href }).catch(function (error) {
      console.error(error);
    });
  }
  function whenInteractive(run) {
    if (document.readyState === 'interactive' || document.readyState === 'complete') run();
    else document.addEventListener('DOMContentLoaded', run, { once: true });
  }
  whenInteractive(function () {
    if (document.body) document.body.addEventListener('click', onClick);
  });
})();
