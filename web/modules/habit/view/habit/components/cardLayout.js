// Where the cards stand on the check-in page (a text that changes whenever a check-in moves a card
// to another group), handed to every card by the page. It is injected rather than passed as a
// prop: a prop that changes re-renders all the cards, while a watcher only runs each card's check
// of its tooltip.
export const CARD_LAYOUT = Symbol('habit card layout')
