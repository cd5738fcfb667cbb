// What a part says while it waits for its first answer (in place of its empty text).
export const LOADING_TEXT = '加载中…'
